/* qsort of random ints, against the host. */
#define QSORT_SHAPE 0
#include "qsort_bench.h"
