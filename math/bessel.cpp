// The Bessel functions of orders 0 and 1.  Up to 4 they come from Chebyshev
// series in x^2/8 - 1 (with the logarithmic part of Y0 and Y1 added
// explicitly); from 4 on from a modulus and a phase, J = M cos(theta),
// Y = M sin(theta), both series in 32/x^2 - 1.  The phase is x - pi/4 (or
// x - 3 pi/4) plus a small correction; x is reduced by pi/2 exactly before
// the shift is subtracted, so that large arguments keep every bit of the
// angle.  Errors are tested here and go to the Bessel error report.
#include "math/math_error.h"
#include "math/math_functions.h"
#include "math/special.h"
#include "math/special_coefficients.inc"
#include "math/trig.h"

namespace vrx {

namespace special {

namespace {

constexpr long double kPiOver4 = 0xc90fdaa22168c235p-64L;
constexpr long double kThreePiOver4 = 0x96cbe3f9990e91a8p-62L;
constexpr long double kTwoOverPi = 0xa2f9836e4e44152ap-64L;
constexpr long double kLn2 = 0xb17217f7d1cf79acp-64L;

// The cosine and sine of x - shift + phase / x for x from 4 to 2^52.
struct Angle {
    long double cosine, sine;
};

Angle shifted_angle(long double x, long double shift, long double correction) {
    unsigned q1, q2;
    long double r = reduce_half_pi(x, &q1);
    long double s = reduce_half_pi(r - shift + correction, &q2);
    bool out;
    long double c = x87::fcos(s, &out), sn = x87::fsin(s, &out);
    switch ((q1 + q2) & 3) {
    case 0:
        return {c, sn};
    case 1:
        return {-sn, c};
    case 2:
        return {-c, -sn};
    default:
        return {sn, -c};
    }
}

struct Asymptotic {
    long double modulus;
    Angle angle;
};

// M and theta of order 0 or 1 for a from 4 on.
Asymptotic asymptotic(int order, long double a) {
    long double e = 32 / (a * a) - 1;
    long double m, phase;
    if (order == 0) {
        m = chebyshev(kModulus0, e);
        phase = chebyshev(kPhase0, e);
    } else {
        m = chebyshev(kModulus1, e);
        phase = chebyshev(kPhase1, e);
    }
    return {(m + 0.75L) / x87::sqrt(a), shifted_angle(a, order == 0 ? kPiOver4 : kThreePiOver4, phase / a)};
}

inline long double small_variable(long double x) { return x * x / 8 - 1; }

}  // namespace

long double j0_kernel(long double x) {
    long double a = x87::fabs(x);
    if (a <= 4) {
        if (a <= kBesselTiny) return 1;
        return chebyshev(kJ0Small, small_variable(a));
    }
    Asymptotic m = asymptotic(0, a);
    return m.modulus * m.angle.cosine;
}

long double j1_kernel(long double x) {
    long double a = x87::fabs(x);
    if (a <= 4) {
        if (a <= 0x1p-1021L) return 0;
        if (a <= kBesselTiny) return x * 0.5L;
        return x * (chebyshev(kJ1Small, small_variable(a)) + 0.25L);
    }
    Asymptotic m = asymptotic(1, a);
    long double v = x87::fabs(m.modulus) * m.angle.cosine;
    return x87::is_negative(x) ? -v : v;
}

long double y0_kernel(long double x) {
    if (x < 4) {
        long double s = x >= kBesselTiny ? x * x : 0;
        return (x87::yl2x(x87::ln2(), x) - kLn2) * kTwoOverPi * j0_kernel(x) + 0.375L +
               chebyshev(kY0Small, s / 8 - 1);
    }
    Asymptotic m = asymptotic(0, x);
    return m.modulus * m.angle.sine;
}

long double y1_kernel(long double x) {
    if (x <= 4) {
        long double s = x > kBesselTiny ? x * x : 0;
        return kTwoOverPi * x87::yl2x(x87::ln2(), x / 2) * j1_kernel(x) + (chebyshev(kY1Small, s / 8 - 1) + 0.5L) / x;
    }
    Asymptotic m = asymptotic(1, x);
    return m.modulus * m.angle.sine;
}

}  // namespace special

namespace {

using special::kBesselArgumentLimit;

constexpr double kMinusInfinity = -__builtin_inf();

// 1.571 e^(L + 0.01), L the larger of -ln(DBL_MAX) and ln(DBL_MIN): below
// it 2/(pi x), the size of Y1, is beyond double.
constexpr double kY1Underflow = 3.5307223056414667e-308;

}  // namespace

double _j0(double x) {
    special::ExtendedPrecision scope;
    if (x87::fabs(x) > kBesselArgumentLimit) [[unlikely]]
        return scope.report(kMathTotalLoss, "_j0", kErrnoRange, x, 0, 0);
    return x87::store_double(special::j0_kernel(x));
}

double _j1(double x) {
    special::ExtendedPrecision scope;
    if (x87::fabs(x) > kBesselArgumentLimit) [[unlikely]]
        return scope.report(kMathTotalLoss, "_j1", kErrnoRange, x, 0, 0);
    return x87::store_double(special::j1_kernel(x));
}

double _y0(double x) {
    special::ExtendedPrecision scope;
    if (x <= 0) [[unlikely]]
        return scope.report(kMathDomain, "_y0", kErrnoDomain, x, 0, kMinusInfinity);
    if (x > kBesselArgumentLimit) [[unlikely]]
        return scope.report(kMathTotalLoss, "_y0", kErrnoRange, x, 0, 0);
    return x87::store_double(special::y0_kernel(x));
}

double _y1(double x) {
    special::ExtendedPrecision scope;
    if (x <= kY1Underflow) [[unlikely]] {
        if (x < 0) return scope.report(kMathDomain, "_y1", kErrnoDomain, x, 0, kMinusInfinity);
        if (x == 0) return kMinusInfinity;
        return scope.report(kMathUnderflow, "_y1", kErrnoRange, x, 0, kMinusInfinity);
    }
    if (x > kBesselArgumentLimit) [[unlikely]]
        return scope.report(kMathTotalLoss, "_y1", kErrnoRange, x, 0, 0);
    return x87::store_double(special::y1_kernel(x));
}

}  // namespace vrx
