/* qsort of reversed ints, against the host. */
#define QSORT_SHAPE 2
#include "qsort_bench.h"
