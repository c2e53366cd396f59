/* tan over |x| < 100 */
#define BENCH_FN tan
#define BENCH_ARGS 1
#define BENCH_LO -100.0
#define BENCH_HI 100.0
#include "math_bench.h"
