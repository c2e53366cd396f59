/* strlen on medium blocks, against the host. */
#define BENCH_OP OP_STRLEN
#define BENCH_CLASS 1
#include "string_bench.h"
