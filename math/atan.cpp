// atan and atan2 by fpatan.  atan2(0, 0) is a domain error that atan2 finds
// itself.
#include "math/math_error.h"
#include "math/math_functions.h"

namespace vrx {

namespace {

template <class T> inline T atan_of(const T &x) {
    MathFrame frame;
    long double r = x87::patan(x, 1.0L);
    return math_finish<T>(frame, MathCall{code_of<T>(kFnAtan), &x, nullptr, 0, nullptr}, r);
}

template <class T> inline T atan2_of(const T &y, const T &x) {
    MathFrame frame;
    MathCall call{code_of<T>(kFnAtan2), &y, &x, 0, nullptr};
    if (y == 0 && x == 0) [[unlikely]]
        return static_cast<T>(frame.fail(call, kCauseAtan2Domain));
    long double r = x87::patan(y, x);
    return math_finish<T>(frame, call, r);
}

}  // namespace

double atan(double x) { return atan_of(x); }
float atanf(float x) { return atan_of(x); }
long double atanl(long double x) { return atan_of(x); }
double atan2(double y, double x) { return atan2_of(y, x); }
float atan2f(float y, float x) { return atan2_of(y, x); }
long double atan2l(long double y, long double x) { return atan2_of(y, x); }

}  // namespace vrx
