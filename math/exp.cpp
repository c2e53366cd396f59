// exp: t = x log2 e; 2^(t - round(t)) by f2xm1, scaled by 2^round(t); the
// final store raises overflow or underflow for results beyond the format.
#include "math/math_error.h"
#include "math/math_functions.h"

namespace vrx {

namespace {

template <class T> inline T exp_of(const T &x) {
    return math_compute<T>(MathCall{code_of<T>(kFnExp), &x, nullptr, 0, nullptr}, [&] {
        long double r = x87::exp2(static_cast<long double>(x) * x87::l2e());
        return r;
    });
}

}  // namespace

double exp(double x) { return exp_of(x); }
float expf(float x) { return exp_of(x); }
long double expl(long double x) { return exp_of(x); }

}  // namespace vrx
