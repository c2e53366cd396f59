/* exp over |x| < 700 */
#define BENCH_FN exp
#define BENCH_ARGS 1
#define BENCH_LO -700.0
#define BENCH_HI 700.0
#include "math_bench.h"
