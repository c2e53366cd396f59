/* log over 1e-3 to 1e6 */
#define BENCH_FN log
#define BENCH_ARGS 1
#define BENCH_LO 1e-3
#define BENCH_HI 1e6
#include "math_bench.h"
