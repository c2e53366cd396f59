/* memcpy on small blocks, against the host. */
#define BENCH_OP OP_MEMCPY
#define BENCH_CLASS 0
#include "string_bench.h"
