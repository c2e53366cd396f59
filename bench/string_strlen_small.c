/* strlen on small blocks, against the host. */
#define BENCH_OP OP_STRLEN
#define BENCH_CLASS 0
#include "string_bench.h"
