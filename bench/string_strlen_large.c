/* strlen on large blocks, against the host. */
#define BENCH_OP OP_STRLEN
#define BENCH_CLASS 2
#include "string_bench.h"
