// exp: x = n ln 2 + r with an exact reduction (x87::exp_e), 2^(r log2 e) by
// f2xm1, scaled by 2^n; the final store raises overflow or underflow for
// results beyond the format.  (Rounding x log2 e first, the classic way,
// costs up to 0.2 ulp of double and 550 ulp of extended near the ends of
// the range.)
#include "math/math_error.h"
#include "math/math_functions.h"

namespace vrx {

namespace {

template <class T> inline T exp_of(const T &x) {
    return math_compute<T>(MathCall{code_of<T>(kFnExp), &x, nullptr, 0, nullptr}, [&] {
        long double r = x87::exp_e(x);
        return r;
    });
}

}  // namespace

double exp(double x) { return exp_of(x); }
float expf(float x) { return exp_of(x); }
long double expl(long double x) { return exp_of(x); }

}  // namespace vrx
