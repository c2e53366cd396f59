// sqrt: fsqrt, computed at the precision of the result so that it is
// rounded once, correctly; a negative argument raises invalid operation.
#include "math/math_error.h"
#include "math/math_functions.h"

namespace vrx {

namespace {

template <class T> inline T sqrt_of(const T &x) {
    MathFrame frame(kRoundedControlWord<T>);
    long double r = x87::sqrt(x);
    return math_finish<T>(frame, MathCall{code_of<T>(kFnSqrt), &x, nullptr, 0, nullptr}, r);
}

}  // namespace

double sqrt(double x) { return sqrt_of(x); }
float sqrtf(float x) { return sqrt_of(x); }
long double sqrtl(long double x) { return sqrt_of(x); }

}  // namespace vrx
