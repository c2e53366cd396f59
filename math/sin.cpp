// sin, cos and tan.  An argument beyond pi/4 is reduced by a pi/2 more
// precise than the unit's own (reduce_half_pi), and the quadrant picks the
// sine or cosine and the sign; the sine and cosine of the reduced argument
// come from polynomials good to about 2^-80 (math/special_coefficients.inc),
// which cost less than half of the unit's fsin and do not repeat its
// reduction.  |x| of 2^63 or more is beyond the hardware's range, and so
// beyond this reduction: a total loss of significance.
#include "math/math_error.h"
#include "math/math_functions.h"
#include "math/special.h"
#include "math/special_coefficients.inc"
#include "math/trig.h"

namespace vrx {

namespace {

constexpr long double kPiOver4 = 0xc90fdaa22168c235p-64L;
constexpr long double kTwo63 = 9223372036854775808.0L;

enum class Trig { kSin, kCos, kTan };

// The kernels' polynomials by Estrin's scheme: pairs, then pairs of pairs,
// so that the chain of dependent operations is half as long as Horner's
// (the tables are highest degree first).
template <int N> inline long double estrin(const long double (&c)[N], long double s) {
    static_assert(N == 9 || N == 10);
    constexpr int d = N - 1;  // degree
    long double s2 = s * s, s4 = s2 * s2;
    long double p01 = c[d] + c[d - 1] * s, p23 = c[d - 2] + c[d - 3] * s;
    long double p45 = c[d - 4] + c[d - 5] * s, p67 = c[d - 6] + c[d - 7] * s;
    long double low = p01 + p23 * s2, high = p45 + p67 * s2;
    long double top = N == 9 ? c[0] : c[1] + c[0] * s;  // degree 8, or 8 and 9
    return low + s4 * (high + s4 * top);
}

inline long double sin_kernel(long double r) { return r * estrin(special::kSinPoly, r * r); }
inline long double cos_kernel(long double r) { return estrin(special::kCosPoly, r * r); }

// The function's value; false when x is beyond the range.
inline bool trig_value(Trig which, long double x, long double *out) {
    long double a = x87::fabs(x);
    long double r = x;
    unsigned q = 0;
    if (!(a <= kPiOver4)) {
        if (!(a < kTwo63)) {
            // Infinities and NaNs go to the instruction, which raises
            // invalid operation; finite arguments are beyond the range.
            if (x87::is_inf(x) || x87::is_nan(x)) {
                bool beyond;
                *out = x87::fsin(x, &beyond);
                return true;
            }
            return false;
        }
        r = reduce_half_pi(x, &q);
    }
    switch (which) {
    case Trig::kSin: {
        long double v = (q & 1) ? cos_kernel(r) : sin_kernel(r);
        *out = (q & 2) ? -v : v;
        break;
    }
    case Trig::kCos: {
        long double v = (q & 1) ? sin_kernel(r) : cos_kernel(r);
        *out = ((q + 1) & 2) ? -v : v;
        break;
    }
    case Trig::kTan: {
        long double s = sin_kernel(r), c = cos_kernel(r);
        *out = (q & 1) ? -c / s : s / c;
        break;
    }
    }
    return true;
}

template <class T> inline T trig_of(Trig which, unsigned fn, const T &x) {
    MathCall call{code_of<T>(fn), &x, nullptr, 0, nullptr};
    if (!(x87::fabs(x) < kTwo63) && !x87::is_inf(x) && !x87::is_nan(x)) [[unlikely]] {
        MathFrame frame;
        return static_cast<T>(frame.fail(call, kCauseTrigRange));
    }
    return math_compute<T>(call, [which, &x] {
        long double r;
        trig_value(which, x, &r);
        return r;
    });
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
