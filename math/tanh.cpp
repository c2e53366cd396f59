// tanh: below ln 2, v = e^x - 1 by f2xm1 and tanh = v (v + 2) / (v (v + 2) + 2);
// up to 23, 1 - 2 / (e^(2|x|) + 1) with the sign of x; beyond, +-1.  (From
// 20 on the result is 1 in double, but not yet in extended precision, where
// 1 - tanh 20 is 157 units of the last place.)
#include "math/math_error.h"
#include "math/math_functions.h"

namespace vrx {

namespace {

constexpr long double kLn2 = 0xb17217f7d1cf79acp-64L;
constexpr long double kTanhOne = 23.0L;  // 2 e^-46 is below half an ulp of 1

template <class T> inline T tanh_of(const T &x) {
    return math_compute<T>(MathCall{code_of<T>(kFnTanh), &x, nullptr, 0, nullptr}, [&] {
        long double v = x;
        long double a = x87::fabs(v);
        long double r;
        if (a < kLn2) {
            long double e1 = x87::f2xm1(v * x87::l2e());
            long double p = e1 * (e1 + 2.0L);
            r = p / (p + 2.0L);
        } else {
            r = a < kTanhOne ? 1.0L - 2.0L / (x87::exp_e(2.0L * a) + 1.0L) : 1.0L;
            if (x87::is_negative(v)) r = -r;
        }
        return r;
    });
}

}  // namespace

double tanh(double x) { return tanh_of(x); }
float tanhf(float x) { return tanh_of(x); }
long double tanhl(long double x) { return tanh_of(x); }

}  // namespace vrx
