/* The common body of the math benchmarks.  A row of bench/CMakeLists.txt
   defines BENCH_FN (the function), BENCH_ARGS (1 or 2), BENCH_LO and
   BENCH_HI (the range of the arguments; the second argument of a
   two-argument function takes BENCH_LO2 to BENCH_HI2).  The arguments come
   from a fixed sequence made with integer arithmetic only, so the library's
   and the host's builds see the same values; the function is called through
   a volatile pointer so that the compiler cannot inline its own form. */
#include <math.h>

#define COUNT 1024
#define ROUNDS 2000

static double args1[COUNT], args2[COUNT];
static volatile double sink;

static double uniform(unsigned *state, double lo, double hi) {
    *state = *state * 1664525u + 1013904223u;
    return lo + (hi - lo) * ((double)(*state >> 8) / 16777216.0);
}

#if BENCH_ARGS == 1
static double (*volatile fn)(double) = BENCH_FN;
#else
static double (*volatile fn)(double, double) = BENCH_FN;
#endif

int main(void) {
    unsigned state = 12345u, i, r;
    double sum = 0;
    for (i = 0; i < COUNT; ++i) {
        args1[i] = uniform(&state, BENCH_LO, BENCH_HI);
#if BENCH_ARGS == 2
        args2[i] = uniform(&state, BENCH_LO2, BENCH_HI2);
#endif
    }
    for (r = 0; r < ROUNDS; ++r)
        for (i = 0; i < COUNT; ++i)
#if BENCH_ARGS == 1
            sum += fn(args1[i]);
#else
            sum += fn(args1[i], args2[i]);
#endif
    sink = sum;
    return 0;
}
