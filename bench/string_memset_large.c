/* memset on large blocks, against the host. */
#define BENCH_OP OP_MEMSET
#define BENCH_CLASS 2
#include "string_bench.h"
