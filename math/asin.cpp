// asin and acos through fpatan: asin x = atan2(x, sqrt((1 + x)(1 - x))),
// acos x = atan2(sqrt((1 + x)(1 - x)), x).  |x| > 1 raises invalid
// operation in the square root.
#include "math/math_error.h"
#include "math/math_functions.h"

namespace vrx {

namespace {

template <class T> inline T asin_of(const T &x) {
    return math_compute<T>(MathCall{code_of<T>(kFnAsin), &x, nullptr, 0, nullptr}, [&] {
        long double v = x;
        long double r = x87::patan(v, x87::sqrt((1.0L + v) * (1.0L - v)));
        return r;
    });
}

template <class T> inline T acos_of(const T &x) {
    return math_compute<T>(MathCall{code_of<T>(kFnAcos), &x, nullptr, 0, nullptr}, [&] {
        long double v = x;
        long double r = x87::patan(x87::sqrt((1.0L + v) * (1.0L - v)), v);
        return r;
    });
}

}  // namespace

double asin(double x) { return asin_of(x); }
float asinf(float x) { return asin_of(x); }
long double asinl(long double x) { return asin_of(x); }
double acos(double x) { return acos_of(x); }
float acosf(float x) { return acos_of(x); }
long double acosl(long double x) { return acos_of(x); }

}  // namespace vrx
