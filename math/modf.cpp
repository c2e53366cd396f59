// modf: the integral part is x rounded to nearest and moved one toward zero
// when it lies beyond x; the fraction is x minus it, a zero fraction taking
// the sign of x.  An infinite x raises invalid operation in the subtraction.
#include "math/math_error.h"
#include "math/math_functions.h"

namespace vrx {

namespace {

template <class T> inline T modf_of(const T &x, T *const &i) {
    MathFrame frame;
    long double v = x;
    long double n = x87::rndint(v);
    if (v > 0 && n > v)
        n -= 1.0L;
    else if (v < 0 && n < v)
        n += 1.0L;
    long double f = v - n;
    if (f == 0 && x87::is_negative(v)) f = -0.0L;
    MathCall call{code_of<T>(kFnModf), &x, nullptr, static_cast<int>(reinterpret_cast<std::uintptr_t>(i)), i};
    T r = round_to<T>(f);
    if (int cause = frame.pending_cause(r)) [[unlikely]]
        return static_cast<T>(frame.fail(call, cause));
    *i = static_cast<T>(n);
    return r;
}

}  // namespace

double modf(double x, double *i) { return modf_of(x, i); }
float modff(float x, float *i) { return modf_of(x, i); }
long double modfl(long double x, long double *i) { return modf_of(x, i); }

}  // namespace vrx
