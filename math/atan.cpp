// atan and atan2 by fpatan.  atan2(0, 0) is a domain error that atan2 finds
// itself.
#include "math/math_error.h"
#include "math/math_functions.h"

namespace vrx {

namespace {

// Evaluates arctangents for float, double and long double through one template per function, each
// handing its x87 step to math_compute together with a MathCall that names the function and its
// arguments.
template <class T> inline T atan_of(const T &x) {
    return math_compute<T>(MathCall{code_of<T>(kFnAtan), &x, nullptr, 0, nullptr}, [&] {
        long double r = x87::patan(x, 1.0L);
        return r;
    });
}

template <class T> inline T atan2_of(const T &y, const T &x) {
    MathCall call{code_of<T>(kFnAtan2), &y, &x, 0, nullptr};
    // Negative zero compares equal to zero, so all four sign combinations of a zero pair take this
    // path; a NaN does not.
    if (y == 0 && x == 0) [[unlikely]] {
        MathFrame frame;
        return static_cast<T>(frame.fail(call, kCauseAtan2Domain));
    }
    return math_compute<T>(call, [&] { return x87::patan(y, x); });
}

}  // namespace

double atan(double x) { return atan_of(x); }
float atanf(float x) { return atan_of(x); }
long double atanl(long double x) { return atan_of(x); }
double atan2(double y, double x) { return atan2_of(y, x); }
float atan2f(float y, float x) { return atan2_of(y, x); }
long double atan2l(long double y, long double x) { return atan2_of(y, x); }

}  // namespace vrx
