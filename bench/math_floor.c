/* floor over |x| < 1e6 */
#define BENCH_FN floor
#define BENCH_ARGS 1
#define BENCH_LO -1e6
#define BENCH_HI 1e6
#include "math_bench.h"
