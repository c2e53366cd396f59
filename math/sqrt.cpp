// sqrt: fsqrt computed at the precision of the result, so that it is
// rounded once, correctly (a root rounded to extended precision and then to
// double is wrong in one case of about 4000); a negative argument raises
// invalid operation.
#include "math/math_error.h"
#include "math/math_functions.h"

namespace vrx {

namespace {

template <class T> inline T sqrt_of(const T &x) {
    return math_compute<T>(MathCall{code_of<T>(kFnSqrt), &x, nullptr, 0, nullptr},
                           [&x] { return x87::sqrt_ordered(x); }, kRoundedControlWord<T>);
}

}  // namespace

double sqrt(double x) { return sqrt_of(x); }
float sqrtf(float x) { return sqrt_of(x); }
long double sqrtl(long double x) { return sqrt_of(x); }

}  // namespace vrx
