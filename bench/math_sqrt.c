/* sqrt over 0 to 1e6 */
#define BENCH_FN sqrt
#define BENCH_ARGS 1
#define BENCH_LO 0.0
#define BENCH_HI 1e6
#include "math_bench.h"
