// sin, cos and tan.  Arguments up to pi/4 go to the hardware instruction
// directly; larger ones are first reduced by a pi/2 more precise than the
// unit's own (reduce_half_pi), and the quadrant picks the sine or cosine
// and the sign.  |x| of 2^63 or more is beyond the hardware's range: a
// total loss of significance.
#include "math/math_error.h"
#include "math/math_functions.h"
#include "math/trig.h"

namespace vrx {

namespace {

constexpr long double kPiOver4 = 0xc90fdaa22168c235p-64L;
constexpr long double kTwo63 = 9223372036854775808.0L;

enum class Trig { kSin, kCos, kTan };

// The function of the reduced argument; false when x is beyond the range.
inline bool trig_value(Trig which, long double x, long double *out) {
    bool beyond = false;
    long double a = x87::fabs(x);
    if (a <= kPiOver4) {
        *out = which == Trig::kSin ? x87::fsin(x, &beyond) : which == Trig::kCos ? x87::fcos(x, &beyond)
                                                                                   : x87::fptan(x, &beyond);
        return true;
    }
    if (!(a < kTwo63)) {
        // Infinities and NaNs go to the instruction, which raises invalid
        // operation; finite arguments are beyond it.
        if (x87::is_inf(x) || x87::is_nan(x)) {
            *out = x87::fsin(x, &beyond);
            return true;
        }
        return false;
    }
    unsigned q;
    long double r = reduce_half_pi(x, &q);
    switch (which) {
    case Trig::kSin: {
        long double v = (q & 1) ? x87::fcos(r, &beyond) : x87::fsin(r, &beyond);
        *out = (q & 2) ? -v : v;
        break;
    }
    case Trig::kCos: {
        long double v = (q & 1) ? x87::fsin(r, &beyond) : x87::fcos(r, &beyond);
        *out = ((q + 1) & 2) ? -v : v;
        break;
    }
    case Trig::kTan: {
        long double t = x87::fptan(r, &beyond);
        *out = (q & 1) ? -1.0L / t : t;
        break;
    }
    }
    return true;
}

template <class T> inline T trig_of(Trig which, unsigned fn, const T &x) {
    MathFrame frame;
    MathCall call{code_of<T>(fn), &x, nullptr, 0, nullptr};
    long double r;
    if (!trig_value(which, x, &r)) [[unlikely]]
        return static_cast<T>(frame.fail(call, kCauseTrigRange));
    return math_finish<T>(frame, call, r);
}

}  // namespace

double sin(double x) { return trig_of(Trig::kSin, kFnSin, x); }
float sinf(float x) { return trig_of(Trig::kSin, kFnSin, x); }
long double sinl(long double x) { return trig_of(Trig::kSin, kFnSin, x); }
double cos(double x) { return trig_of(Trig::kCos, kFnCos, x); }
float cosf(float x) { return trig_of(Trig::kCos, kFnCos, x); }
long double cosl(long double x) { return trig_of(Trig::kCos, kFnCos, x); }
double tan(double x) { return trig_of(Trig::kTan, kFnTan, x); }
float tanf(float x) { return trig_of(Trig::kTan, kFnTan, x); }
long double tanl(long double x) { return trig_of(Trig::kTan, kFnTan, x); }

// The compiler turns sin and cos of one argument into this call; each part
// reports its errors as sin and cos do.
void sincos(double x, double *s, double *c) {
    *s = sin(x);
    *c = cos(x);
}
void sincosf(float x, float *s, float *c) {
    *s = sinf(x);
    *c = cosf(x);
}
void sincosl(long double x, long double *s, long double *c) {
    *s = sinl(x);
    *c = cosl(x);
}

}  // namespace vrx
