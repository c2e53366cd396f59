// __powi: x raised to an integer, by squaring and multiplying over |n| (the
// magnitude taken as unsigned, so that n = INT_MIN is exact), reciprocal for
// a negative n.
#include "math/math_error.h"
#include "math/math_functions.h"

namespace vrx {

namespace {

template <class T> inline T powi_of(const T &x, const int &n) {
    MathFrame frame;
    MathCall call{code_of<T>(kFnPowi), &x, nullptr, n, nullptr};
    long double v = x;
    if (n == 0) {
        if (v == 0 || x87::is_inf(v)) [[unlikely]]
            return static_cast<T>(frame.fail(call, kCausePowDomain));
        return 1;
    }
    unsigned m = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    long double result = 1.0L, power = v;
    for (;;) {
        if (m & 1) result *= power;
        m >>= 1;
        if (m == 0) break;
        power *= power;
    }
    if (n < 0) result = 1.0L / result;
    return math_finish<T>(frame, call, result);
}

}  // namespace

double __powi(double x, int n) { return powi_of(x, n); }
float __powif(float x, int n) { return powi_of(x, n); }
long double __powil(long double x, int n) { return powi_of(x, n); }

}  // namespace vrx
