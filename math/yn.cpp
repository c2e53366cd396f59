// _yn: the Bessel function of the second kind of integer order n, by the
// forward recurrence Y(k+1) = (2k/x) Y(k) - Y(k-1) from Y0 and Y1, which is
// stable for Y at every order.  Where the order is large against x the
// values grow towards overflow: the recurrence ends as soon as one passes
// the largest double, so that it neither runs on through infinities into a
// NaN nor takes all n steps.
#include "math/math_error.h"
#include "math/math_functions.h"
#include "math/special.h"

namespace vrx {

namespace {

constexpr long double kSmallestNormal = 2.2250738585072014e-308L;
constexpr long double kLargest = 1.7976931348623157e+308L;
constexpr double kMinusInfinity = -__builtin_inf();

}  // namespace

double _yn(int n, double x) {
    special::ExtendedPrecision scope;
    double order_arg = n;
    if (x <= 0) [[unlikely]]
        return scope.report(kMathDomain, "_yn", kErrnoDomain, order_arg, x, kMinusInfinity);
    if (x > special::kBesselArgumentLimit) [[unlikely]]
        return scope.report(kMathTotalLoss, "_yn", kErrnoRange, order_arg, x, 0);
    if (n == 0) return _y0(x);
    // The order's magnitude as unsigned, so that INT_MIN is not negated.
    unsigned order = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    double sign = n < 0 && (order & 1) != 0 ? -1.0 : 1.0;
    if (order == 1) return sign * _y1(x);

    long double m = order;
    order_arg = m;
    long double q = x87::exp2(4 * (-1024.6514961294722L / (3 * m)));
    bool guarded = !((m + 1) * q < x);
    if (guarded && 2 * x87::sqrt(m * q) > x)
        return scope.report(kMathOverflow, "_yn", kErrnoRange, order_arg, x, kMinusInfinity);
    long double v = x;
    long double prev = special::y0_kernel(v), cur = special::y1_kernel(v);
    for (unsigned k = 1; k < order; ++k) {
        long double next = (2 * static_cast<long double>(k) / v) * cur - prev;
        prev = cur;
        cur = next;
        if (x87::fabs(cur) > kLargest) break;
    }
    if (guarded) {
        if (cur < -kLargest || cur > kLargest)
            return scope.report(kMathOverflow, "_yn", kErrnoRange, order_arg, x, kMinusInfinity);
        if (x87::fabs(cur) < kSmallestNormal)
            return scope.report(kMathUnderflow, "_yn", kErrnoRange, order_arg, x, 0);
    }
    return x87::store_double(sign * cur);
}

}  // namespace vrx
