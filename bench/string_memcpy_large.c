/* memcpy on large blocks, against the host. */
#define BENCH_OP OP_MEMCPY
#define BENCH_CLASS 2
#include "string_bench.h"
