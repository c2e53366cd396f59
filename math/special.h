// Pieces shared by the special functions: Chebyshev and polynomial
// evaluation, e^(-a^2), and the Bessel kernels of orders 0 and 1, which
// return the extended value that _jn and _yn build their recurrences from.
#ifndef VRX_MATH_SPECIAL_H
#define VRX_MATH_SPECIAL_H

#include "math/math_error.h"
#include "math/x87.h"

namespace vrx::special {

// c0/2 + c1 T1(t) + ... by Clenshaw's recurrence, in extended precision.
template <int N> inline long double chebyshev(const long double (&c)[N], long double t) {
    long double b1 = 0, b2 = 0, two_t = 2 * t;
    for (int k = N - 1; k >= 1; --k) {
        long double b = two_t * b1 - b2 + c[k];
        b2 = b1;
        b1 = b;
    }
    return t * b1 - b2 + c[0] / 2;
}

// A polynomial with its highest-degree coefficient first, by Horner's rule.
template <int N> inline long double horner(const long double (&c)[N], long double x) {
    long double r = c[0];
    for (int k = 1; k < N; ++k) r = r * x + c[k];
    return r;
}

// e^(-a^2) by the unit's base-2 exponential.
inline long double exp_minus_square(long double a) { return x87::exp2(-(a * a) * x87::l2e()); }

// Beyond this magnitude a double argument has no fractional bits and the
// Bessel functions' phase cannot be known: a total loss of significance.
inline constexpr long double kBesselArgumentLimit = 4503599627370496.0L;  // 2^52
// Below this magnitude J0 is 1 and J1 is x/2 to double precision.
inline constexpr long double kBesselTiny = 2.1073424255447014e-08L;

// The Bessel functions compute under the working control word (64-bit
// precision, round to nearest), whatever the program set, and give the
// program's control word back when they end; their error reports offer the
// case to the hook under the program's control word.
class ExtendedPrecision {
public:
    ExtendedPrecision() : caller_cw_(x87::control_word()) {
        if (caller_cw_ != kWorkingControlWord) x87::load_control_word(kWorkingControlWord);
    }
    ~ExtendedPrecision() {
        if (caller_cw_ != kWorkingControlWord) x87::load_control_word(caller_cw_);
    }
    ExtendedPrecision(const ExtendedPrecision &) = delete;
    ExtendedPrecision &operator=(const ExtendedPrecision &) = delete;

    double report(int type, const char *name, int error, double x, double y, double result) const {
        if (caller_cw_ != kWorkingControlWord) x87::load_control_word(caller_cw_);
        double r = bessel_report(type, name, error, x, y, result);
        if (caller_cw_ != kWorkingControlWord) x87::load_control_word(kWorkingControlWord);
        return r;
    }

private:
    std::uint16_t caller_cw_;
};

long double j0_kernel(long double x);  // |x| up to 2^52
long double j1_kernel(long double x);  // |x| up to 2^52
long double y0_kernel(long double x);  // 0 < x up to 2^52
long double y1_kernel(long double x);  // the underflow bound < x up to 2^52

}  // namespace vrx::special

#endif
