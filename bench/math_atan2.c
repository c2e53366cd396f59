/* atan2 over |y|, |x| < 10 */
#define BENCH_FN atan2
#define BENCH_ARGS 2
#define BENCH_LO -10.0
#define BENCH_HI 10.0
#define BENCH_LO2 -10.0
#define BENCH_HI2 10.0
#include "math_bench.h"
