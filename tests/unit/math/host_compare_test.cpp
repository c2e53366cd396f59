// The math functions against the host's i386 libm (glibc, also x87) on
// generated arguments over each function's domain and near its hard cases.
// Each range has the largest difference allowed, in units in the last place
// of double; the differences found are listed with the ranges.  Functions
// whose results are exact (fmod, frexp, ldexp, modf, ceil, floor, fabs,
// sqrt) must agree bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "math/math_functions.h"

namespace {

// A fixed sequence of pseudo-random numbers (xorshift), so that every run
// checks the same arguments.
struct Random {
    std::uint64_t s = 0x9E3779B97F4A7C15ull;
    std::uint64_t next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    double uniform(double lo, double hi) { return lo + (hi - lo) * (double(next() >> 11) * 0x1p-53); }
    // Log-uniform magnitude in [lo, hi] (both positive).
    double magnitude(double lo, double hi) { return std::exp(uniform(std::log(lo), std::log(hi))); }
};

// Distance in ulps between two doubles (0 for equal bits or two NaNs).
double ulps(double a, double b) {
    if (std::isnan(a) && std::isnan(b)) return 0;
    if (std::isnan(a) || std::isnan(b)) return 1e30;
    auto key = [](double x) {
        std::int64_t i;
        std::memcpy(&i, &x, 8);
        return i < 0 ? INT64_MIN - i : i;
    };
    std::int64_t d = key(a) - key(b);
    return double(d < 0 ? -d : d);
}

struct Range {
    const char *name;
    double lo, hi;
    bool log_scale;  // magnitudes log-uniform in [lo, hi], both signs if lo2 < 0
    double allowed;  // largest difference to the host, in ulps
};

constexpr int kSamples = 20000;

template <class Ours, class Host>
void compare_one(const char *fn, const Range &r, Ours ours, Host host) {
    Random rnd;
    double worst = 0, worst_x = 0;
    for (int i = 0; i < kSamples; ++i) {
        double x = r.log_scale ? rnd.magnitude(r.lo, r.hi) : rnd.uniform(r.lo, r.hi);
        double d = ulps(ours(x), host(x));
        if (d > worst) worst = d, worst_x = x;
    }
    if (worst == 0)
        std::printf("  %-6s %-28s no difference\n", fn, r.name);
    else
        std::printf("  %-6s %-28s largest difference %.0f ulp (x = %.17g)\n", fn, r.name, worst, worst_x);
    EXPECT_LE(worst, r.allowed) << fn << " " << r.name << " at x = " << worst_x;
}

#define COMPARE1(fn, ...)                                                                        \
    for (const Range &r : std::initializer_list<Range>{__VA_ARGS__})                             \
        compare_one(#fn, r, [](double x) { return vrx::fn(x); },                                 \
                    [](double x) {                                                               \
                        /* the host's function itself, never the compiler's inline form */      \
                        static double (*volatile host)(double) = static_cast<double (*)(double)>(::fn); \
                        return host(x);                                                          \
                    })

TEST(HostCompare, Trigonometric) {
    COMPARE1(sin, {"|x| <= pi/4", -0.785, 0.785, false, 1}, {"|x| <= 10", -10, 10, false, 1},
             {"|x| <= 1e5", -1e5, 1e5, false, 1}, {"1e5 .. 2^31", 1e5, 2147483648.0, true, 1},
             {"2^31 .. 2^62", 2147483648.0, 4.6e18, true, 1}, {"tiny", 1e-300, 1e-5, true, 0});
    COMPARE1(cos, {"|x| <= pi/4", -0.785, 0.785, false, 1}, {"|x| <= 10", -10, 10, false, 1},
             {"|x| <= 1e5", -1e5, 1e5, false, 1}, {"1e5 .. 2^31", 1e5, 2147483648.0, true, 1},
             {"2^31 .. 2^62", 2147483648.0, 4.6e18, true, 1});
    COMPARE1(tan, {"|x| <= pi/4", -0.785, 0.785, false, 1}, {"|x| <= 10", -10, 10, false, 1},
             {"|x| <= 1e5", -1e5, 1e5, false, 1}, {"1e5 .. 2^31", 1e5, 2147483648.0, true, 1});
}

TEST(HostCompare, NearMultiplesOfHalfPi) {
    // k pi/2 rounded to double: the reduced argument is tiny, which is
    // where a reduction with too short a pi/2 loses its digits.
    Random rnd;
    double worst = 0, worst_x = 0;
    for (int i = 0; i < 5000; ++i) {
        double k = std::floor(rnd.magnitude(1, 1e9));
        double x = k * 1.5707963267948966;
        for (double v : {x, std::nextafter(x, 0.0), std::nextafter(x, 1e300)}) {
            double d = std::max(ulps(vrx::sin(v), ::sin(v)), ulps(vrx::cos(v), ::cos(v)));
            if (d > worst) worst = d, worst_x = v;
        }
    }
    std::printf("  sin/cos near k pi/2: largest difference %.0f ulp (x = %.17g)\n", worst, worst_x);
    EXPECT_LE(worst, 1) << worst_x;
}

TEST(HostCompare, ExponentialAndLogarithm) {
    COMPARE1(exp, {"|x| <= 1", -1, 1, false, 1}, {"-708 .. 709", -708, 709, false, 1},
             {"subnormal results", -745, -708.5, false, 1}, {"tiny", 1e-300, 1e-10, true, 0});
    COMPARE1(log, {"0.5 .. 2", 0.5, 2, false, 1}, {"whole range", 1e-307, 1e308, true, 1},
             {"subnormal", 5e-324, 2e-308, true, 1});
    COMPARE1(log10, {"0.5 .. 2", 0.5, 2, false, 1}, {"whole range", 1e-307, 1e308, true, 1});
    COMPARE1(sqrt, {"whole range", 5e-324, 1e308, true, 0});
}

TEST(HostCompare, InverseTrigonometric) {
    COMPARE1(asin, {"|x| <= 1", -1, 1, false, 1}, {"tiny", 1e-300, 1e-8, true, 0});
    COMPARE1(acos, {"|x| <= 1", -1, 1, false, 1});
    COMPARE1(atan, {"|x| <= 1", -1, 1, false, 1}, {"whole range", 1e-300, 1e300, true, 1});
}

TEST(HostCompare, Hyperbolic) {
    COMPARE1(sinh, {"|x| <= 1", -1, 1, false, 1}, {"|x| <= 710", -710, 710, false, 1},
             {"tiny", 1e-300, 1e-8, true, 0});
    COMPARE1(cosh, {"|x| <= 1", -1, 1, false, 1}, {"|x| <= 710", -710, 710, false, 1});
    COMPARE1(tanh, {"|x| <= 1", -1, 1, false, 1}, {"|x| <= 25", -25, 25, false, 1},
             {"tiny", 1e-300, 1e-8, true, 0});
}

TEST(HostCompare, Rounding) {
    COMPARE1(floor, {"|x| <= 1e6", -1e6, 1e6, false, 0}, {"whole range", 1e-300, 1e300, true, 0});
    COMPARE1(ceil, {"|x| <= 1e6", -1e6, 1e6, false, 0}, {"whole range", 1e-300, 1e300, true, 0});
    COMPARE1(fabs, {"|x| <= 1e6", -1e6, 1e6, false, 0});
}

TEST(HostCompare, TwoArguments) {
    Random rnd;
    double worst_pow = 0, worst_atan2 = 0, worst_hypot = 0;
    double wx = 0, wy = 0;
    for (int i = 0; i < kSamples; ++i) {
        double x = rnd.magnitude(1e-3, 1e3), y = rnd.uniform(-100, 100);
        double d = ulps(vrx::pow(x, y), ::pow(x, y));
        if (d > worst_pow) worst_pow = d, wx = x, wy = y;
        double a = rnd.uniform(-10, 10), b = rnd.uniform(-10, 10);
        worst_atan2 = std::max(worst_atan2, ulps(vrx::atan2(a, b), ::atan2(a, b)));
        worst_hypot = std::max(worst_hypot, ulps(vrx::_hypot(a * 1e200, b), ::hypot(a * 1e200, b)));
        worst_hypot = std::max(worst_hypot, ulps(vrx::_hypot(a, b), ::hypot(a, b)));
        double m = rnd.uniform(-1e6, 1e6), n = rnd.uniform(-100, 100);
        EXPECT_EQ(vrx::fmod(m, n), ::fmod(m, n)) << m << " " << n;
        int e1, e2;
        EXPECT_EQ(vrx::frexp(m, &e1), ::frexp(m, &e2));
        EXPECT_EQ(e1, e2);
        int k = int(rnd.uniform(-1100, 1100));
        EXPECT_EQ(vrx::ldexp(a, k), ::ldexp(a, k)) << a << " " << k;
        double i1, i2;
        EXPECT_EQ(vrx::modf(m, &i1), ::modf(m, &i2));
        EXPECT_EQ(i1, i2);
        int p = int(rnd.uniform(-40, 40));
        EXPECT_LE(ulps(vrx::__powi(a, p), ::pow(a, p)), 1) << a << " " << p;
    }
    // Near 1 with large exponents, where the logarithm's error is magnified.
    for (int i = 0; i < kSamples; ++i) {
        double x = rnd.uniform(0.99, 1.01), y = rnd.uniform(-60000, 60000);
        double d = ulps(vrx::pow(x, y), ::pow(x, y));
        if (d > worst_pow) worst_pow = d, wx = x, wy = y;
    }
    std::printf("  pow largest difference %.0f ulp (%.17g, %.17g); atan2 %.0f; hypot %.0f\n", worst_pow, wx, wy,
                worst_atan2, worst_hypot);
    EXPECT_LE(worst_pow, 1);
    EXPECT_LE(worst_atan2, 1);
    EXPECT_LE(worst_hypot, 1);
}

// float and long double members compute as double does and differ only in
// the final rounding: the float results are within one float ulp of the
// host's double result rounded to float (that reference is itself rounded
// twice), the long double results within one double ulp when rounded.
double float_ulps(float a, float b) { return ulps(double(a), double(b)) / double(1u << 29); }

TEST(HostCompare, FloatAndLongDouble) {
    Random rnd;
    double worst = 0;
    for (int i = 0; i < kSamples; ++i) {
        float x = float(rnd.uniform(-50, 50));
        float ax = std::fabs(x) + 1e-3f;
        worst = std::max(worst, float_ulps(vrx::sinf(x), float(::sin(double(x)))));
        worst = std::max(worst, float_ulps(vrx::expf(x), float(::exp(double(x)))));
        worst = std::max(worst, float_ulps(vrx::logf(ax), float(::log(double(ax)))));
        worst = std::max(worst, float_ulps(vrx::powf(ax, 1.5f), float(::pow(double(ax), 1.5))));
        long double l = x;
        EXPECT_LE(ulps(double(vrx::sinl(l)), ::sin(double(x))), 1) << x;
        EXPECT_LE(ulps(double(vrx::expl(l)), ::exp(double(x))), 1) << x;
        EXPECT_LE(ulps(double(vrx::logl(ax)), ::log(double(ax))), 1) << x;
    }
    EXPECT_LE(worst, 1.0);
}

}  // namespace
