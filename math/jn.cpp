// _jn: the Bessel function of the first kind of integer order n.
//
// Where |x| is at least the order, the forward recurrence
// J(k+1) = (2k/x) J(k) - J(k-1) from J0 and J1 is stable and takes n steps.
// Below, it is not: the ratios J(k)/J(k-1) are taken by the backward
// recurrence from a start K beyond both n and 1.5|x|, where the ratio
// J(K+1)/J(K) comes from its continued fraction, and J(n) is J1 (or J0)
// times the product of the ratios from 2 to n, taken on the way down, so
// that no array of n values is needed.
#include "math/math_error.h"
#include "math/math_functions.h"
#include "math/special.h"

namespace vrx {

namespace {

constexpr long double kSmallestNormal = 2.2250738585072014e-308L;
constexpr int kContinuedFractionSteps = 1000;

// The ratio J(K+1)/J(K) at a = |x| > 0 from the continued fraction
// J(K+1)/J(K) = 1/(q1 - 1/(q2 - ...)), q(k) = 2(K + k)/a.  The convergents'
// numerators and denominators are rescaled as they grow, so that they never
// overflow, and the iteration ends at extended precision or after a fixed
// number of steps.
long double start_ratio(long double k_start, long double a, long double first) {
    long double a_prev = 0, a_cur = 1;
    long double b_prev = 1, b_cur = 2 * (k_start + 1) / a;
    long double r = first;
    for (int k = 2; k <= kContinuedFractionSteps; ++k) {
        long double q = 2 * (k_start + k) / a;
        long double a_next = q * a_cur - a_prev, b_next = q * b_cur - b_prev;
        a_prev = a_cur, a_cur = a_next;
        b_prev = b_cur, b_cur = b_next;
        if (x87::fabs(b_cur) > 0x1p1000L) {
            a_prev *= 0x1p-1000L, a_cur *= 0x1p-1000L;
            b_prev *= 0x1p-1000L, b_cur *= 0x1p-1000L;
        }
        long double next = a_cur / b_cur;
        bool converged = x87::fabs(next - r) <= 0x1p-63L * x87::fabs(next);
        r = next;
        if (converged) break;
    }
    return r;
}

long double power_of_16(long double e) { return x87::exp2(4 * e); }

// log2 of the bound (a/2)^n / n! of |J(n)|, by Stirling's lower bound of n!.
long double log2_bound(long double n, long double a) {
    long double l2 = x87::yl2x(n, a / 2);                   // n log2(a/2)
    long double fact = x87::yl2x(n, n) - n * x87::l2e() +  // n log2 n - n log2 e
                       0.5L * x87::yl2x(1.0L, 2 * 3.14159265358979323846L * n);
    return l2 - fact;
}

double jn_general(unsigned order, double x) {
    special::ExtendedPrecision scope;
    long double n = order;
    long double a = x87::fabs(x);
    double order_arg = order;
    if (a > special::kBesselArgumentLimit)
        return scope.report(kMathTotalLoss, "_jn", kErrnoRange, order_arg, x, 0);
    long double p = power_of_16(-64 / n);
    if (2 * x87::sqrt(n) * p > a || (n > a && log2_bound(n, a) < -1100))
        return scope.report(kMathUnderflow, "_jn", kErrnoRange, order_arg, x, 0);

    long double v = x;
    if (a >= n) {
        long double prev = special::j0_kernel(v), cur = special::j1_kernel(v);
        for (unsigned k = 1; k < order; ++k) {
            long double next = (2 * static_cast<long double>(k) / v) * cur - prev;
            prev = cur;
            cur = next;
        }
        return x87::store_double(cur);
    }

    // K = max(ceil(1.5 a), n + 2), below 1.5 n + 2 here.
    long double k_start = x87::rndint(1.5L * a + 0.5L);
    if (k_start < 1.5L * a) k_start += 1;
    if (k_start < n + 2) k_start = n + 2;
    long double r = v / (2 * k_start);
    if (a > 5e-09L) {
        r = start_ratio(k_start, a, r);
        if (x87::is_negative(v)) r = -r;
    }
    long double product = 1;  // r(2) r(3) ... r(n)
    long double m = 2 * k_start;
    for (long double j = k_start; j >= 1; j -= 1, m -= 2) {
        long double d = m - v * r;
        if (d == 0) d = m * 0.2L * 1e-16L;
        r = v / d;
        if (j >= 2 && j <= n) product *= r;
    }
    long double j1;
    if (x87::fabs(r) < 1)
        j1 = r * special::j0_kernel(v);
    else
        j1 = special::j1_kernel(v);
    long double result = j1 * product;
    if ((n + 1) * p >= a && x87::fabs(result) < kSmallestNormal)
        return scope.report(kMathUnderflow, "_jn", kErrnoRange, order_arg, x, 0);
    return x87::store_double(result);
}

}  // namespace

double _jn(int n, double x) {
    if (n == 0) return _j0(x);
    if (x == 0) return 0;
    if (n == 1) return _j1(x);
    if (n == -1) return _j1(-x);
    // The order's magnitude as unsigned, so that INT_MIN is not negated.
    if (n < 0) return jn_general(0u - static_cast<unsigned>(n), -x);
    return jn_general(static_cast<unsigned>(n), x);
}

}  // namespace vrx
