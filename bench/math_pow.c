/* pow with x from 0.1 to 100 and |y| < 50 */
#define BENCH_FN pow
#define BENCH_ARGS 2
#define BENCH_LO 0.1
#define BENCH_HI 100.0
#define BENCH_LO2 -50.0
#define BENCH_HI2 50.0
#include "math_bench.h"
