/* qsort of sorted ints, against the host. */
#define QSORT_SHAPE 1
#include "qsort_bench.h"
