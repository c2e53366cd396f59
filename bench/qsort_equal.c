/* qsort of equal ints, against the host. */
#define QSORT_SHAPE 3
#include "qsort_bench.h"
