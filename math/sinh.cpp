// sinh and cosh from e^|x| (x87::exp_e).  For |x| log2 e < 1 sinh takes
// u = e^|x| - 1 from f2xm1 and forms u (u + 2) / (2 (u + 1)), which keeps its
// precision near zero.  Both end with the final store, where results beyond
// double raise overflow.
#include "math/math_error.h"
#include "math/math_functions.h"

namespace vrx {

namespace {

template <class T> inline T sinh_of(const T &x) {
    return math_compute<T>(MathCall{code_of<T>(kFnSinh), &x, nullptr, 0, nullptr}, [&] {
        long double v = x;
        long double t = x87::fabs(v) * x87::l2e();
        long double r;
        if (t < 1.0L) {
            long double u = x87::f2xm1(t);
            r = u * (u + 2.0L) / (2.0L * (u + 1.0L));
        } else {
            long double e = x87::exp_e(x87::fabs(v));
            r = (e - 1.0L / e) / 2.0L;
        }
        if (x87::is_negative(v)) r = -r;
        return r;
    });
}

template <class T> inline T cosh_of(const T &x) {
    return math_compute<T>(MathCall{code_of<T>(kFnCosh), &x, nullptr, 0, nullptr}, [&] {
        long double e = x87::exp_e(x87::fabs(static_cast<long double>(x)));
        long double r = (e + 1.0L / e) / 2.0L;
        return r;
    });
}

}  // namespace

double sinh(double x) { return sinh_of(x); }
float sinhf(float x) { return sinh_of(x); }
long double sinhl(long double x) { return sinh_of(x); }
double cosh(double x) { return cosh_of(x); }
float coshf(float x) { return cosh_of(x); }
long double coshl(long double x) { return cosh_of(x); }

}  // namespace vrx
