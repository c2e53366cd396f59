/* strstr on large blocks, against the host. */
#define BENCH_OP OP_STRSTR
#define BENCH_CLASS 2
#include "string_bench.h"
