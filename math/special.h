// Pieces shared by the special functions: Chebyshev and polynomial
// evaluation, e^(-a^2), and the Bessel kernels of orders 0 and 1, which
// return the extended value that _jn and _yn build their recurrences from.
#ifndef VRX_MATH_SPECIAL_H
#define VRX_MATH_SPECIAL_H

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

long double j0_kernel(long double x);  // |x| up to 2^52
long double j1_kernel(long double x);  // |x| up to 2^52
long double y0_kernel(long double x);  // 0 < x up to 2^52
long double y1_kernel(long double x);  // the underflow bound < x up to 2^52

}  // namespace vrx::special

#endif
