// _gamma: ln Gamma(x) for x > 0.  Near 1 and 2, where the result is near
// zero, ln(1 + y) keeps its relative precision; below 10 the argument is
// moved into [3, 4) by Gamma's recurrence and Gamma(3 + t) taken from a
// polynomial; from 10 on, Stirling's sum with a correction in 1/x^2.
#include "math/math_error.h"
#include "math/math_functions.h"
#include "math/special.h"
#include "math/special_coefficients.inc"

namespace vrx {

namespace {

using namespace special;

constexpr long double kNearOne = 0.015625L;                    // 1/64
constexpr long double kHalfLnTwoPi = 0.91893853320467274178L;  // ln(2 pi)/2

// ln Gamma(v) for v > 0 (or a NaN).
inline long double log_gamma(long double v) {
    long double r;
    if (v < 3 && x87::fabs(1 - v) < kNearOne) {
        long double t = v - 1;
        // + 0 makes the result of x = 1 a positive zero (t Pa(t) is -0).
        r = x87::yl2xp1(x87::ln2(), t * horner(kGammaPa, t)) + 0.0L;
    } else if (v < 3 && x87::fabs(2 - v) < kNearOne) {
        long double t = v - 2;
        r = x87::yl2xp1(x87::ln2(), t * (1 + (1 + t) * horner(kGammaPa, t)));
    } else if (v < 10) {
        long double factor = 1;
        if (v < 3) {
            long double product = 1;
            while (v < 3) {
                product *= v;
                v += 1;
            }
            factor = 1 / product;
        } else {
            while (v >= 4) {
                v -= 1;
                factor *= v;
            }
        }
        r = x87::yl2x(x87::ln2(), horner(kGammaPb, v - 3) * factor);
    } else {
        r = (v - 0.5L) * x87::yl2x(x87::ln2(), v) - v + kHalfLnTwoPi + horner(kGammaPc, 1 / (v * v)) / v;
    }
    return r;
}

}  // namespace

double _gamma(double x) {
    MathCall call{kFnGamma, &x, nullptr, 0, nullptr};
    if (x <= 0) [[unlikely]] {
        MathFrame frame;
        return static_cast<double>(frame.fail(call, kCauseGammaDomain));
    }
    return math_compute<double>(call, [&] { return log_gamma(x); });
}

}  // namespace vrx
