// __powi: x raised to an integer, by squaring and multiplying over |n| (the
// magnitude taken as unsigned, so that n = INT_MIN is exact), reciprocal for
// a negative n.
#include "math/math_error.h"
#include "math/math_functions.h"

namespace vrx {

namespace {

template <class T> inline T powi_of(const T &x, const int &n) {
    MathCall call{code_of<T>(kFnPowi), &x, nullptr, n, nullptr};
    if (n == 0) {
        if (x == 0 || x87::is_inf(x)) [[unlikely]] {
            MathFrame frame;
            return static_cast<T>(frame.fail(call, kCausePowDomain));
        }
        return 1;
    }
    return math_compute<T>(call, [&] {
        unsigned m = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
        long double result = 1.0L, power = x;
        for (;;) {
            if (m & 1) result *= power;
            m >>= 1;
            if (m == 0) break;
            power *= power;
        }
        return n < 0 ? 1.0L / result : result;
    });
}

}  // namespace

double __powi(double x, int n) { return powi_of(x, n); }
float __powif(float x, int n) { return powi_of(x, n); }
long double __powil(long double x, int n) { return powi_of(x, n); }

}  // namespace vrx
