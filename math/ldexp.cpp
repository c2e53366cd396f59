// ldexp: x 2^n by fscale; the final store raises overflow or underflow for
// results beyond the format.
#include "math/math_error.h"
#include "math/math_functions.h"

namespace vrx {

namespace {

template <class T> inline T ldexp_of(const T &x, const int &n) {
    return math_compute<T>(MathCall{code_of<T>(kFnLdexp), &x, nullptr, n, nullptr}, [&] {
        long double r = x87::scale(x, static_cast<long double>(n));
        return r;
    });
}

}  // namespace

double ldexp(double x, int n) { return ldexp_of(x, n); }
float ldexpf(float x, int n) { return ldexp_of(x, n); }
long double ldexpl(long double x, int n) { return ldexp_of(x, n); }

}  // namespace vrx
