// The special functions: known values, the hook replacing a Bessel result,
// the orders and arguments where the integer-order recurrences could run
// for long.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>

#include "math/math_functions.h"
#include "math_test_support.h"

namespace {

using namespace math_test;

constexpr double kInf = __builtin_inf();
constexpr double kExact = 0;  // the tolerance of a result compared by bits

// Values; no case sets errno or calls the hook (the error cases are in
// error_table_test.cpp).
struct SpecialCase {
    const char *what;
    std::function<double()> call;
    double result;
    double tolerance;  // relative; kExact compares the bits
};

// GoogleTest finds this overload by argument type and prints the description; otherwise it would
// dump the struct's raw bytes.
void PrintTo(const SpecialCase &c, std::ostream *os) { *os << c.what; }

class SpecialFunctions : public ::testing::TestWithParam<SpecialCase> {};

TEST_P(SpecialFunctions, Value) {
    const SpecialCase &c = GetParam();
    // Constructing the hook zeroes the call record and errno is cleared before the call, so both
    // checks at the end speak for this one call.
    HookInstalled hook;
    errno_ref() = 0;
    double got = c.call();
    // Comparing bits tells 0.0 from -0.0, which are equal as doubles. An expected zero gains
    // nothing from a relative tolerance anyway, since any fraction of zero is zero.
    if (c.tolerance == kExact)
        EXPECT_EQ(bits_of(got), bits_of(c.result)) << c.what << " gave " << got;
    else
        EXPECT_NEAR(got, c.result, std::fabs(c.result) * c.tolerance) << c.what;
    EXPECT_EQ(errno_ref(), 0) << c.what;
    EXPECT_EQ(last_hook.calls, 0) << c.what;
}

// Slightly above two steps of a double just over 1.0 (2 * 2.22e-16). Being relative, it allows
// more steps high in a binade: for 1.84 it is 8.3e-16, nearly four steps.
constexpr double k2ulp = 4.5e-16;

// Some results follow from the leading series term: _jn(2, x) is near x * x / 8, so 6e-9 gives
// 4.5e-18, and _j1(x) is near x / 2, so -1e-9 gives -5e-10. The subnormal _erfc(27) has a loose
// 1e-5 because neighbouring doubles there lie 4.94e-324 apart, about 9.4e-6 of the value, which
// leaves room for roughly one step.
const SpecialCase kCases[] = {
    {"_j0(0)", [] { return vrx::_j0(0.0); }, 1.0, kExact},
    {"_j0(1)", [] { return vrx::_j0(1.0); }, 0.7651976865579666, k2ulp},
    {"_j1(1)", [] { return vrx::_j1(1.0); }, 0.4400505857449335, k2ulp},
    {"_j0(4)", [] { return vrx::_j0(4.0); }, -0.39714980986384735, k2ulp},
    {"_j0 just above 4", [] { return vrx::_j0(std::nextafter(4.0, 5.0)); }, -0.39714980986384735, k2ulp},
    {"_j1(1e-310)", [] { return vrx::_j1(1e-310); }, 0.0, kExact},
    {"_j1(-1e-9)", [] { return vrx::_j1(-1e-9); }, -5e-10, kExact},
    {"_y1(0)", [] { return vrx::_y1(0.0); }, -kInf, kExact},
    {"_jn(3, 0)", [] { return vrx::_jn(3, 0.0); }, 0.0, kExact},
    {"_jn(2, 1)", [] { return vrx::_jn(2, 1.0); }, 0.1149034849319005, k2ulp},
    {"_jn(10, 1)", [] { return vrx::_jn(10, 1.0); }, 2.6306151236874534e-10, k2ulp},
    {"_jn(-3, 2)", [] { return vrx::_jn(-3, 2.0); }, -0.12894324947440206, k2ulp},
    {"_jn(30, 10)", [] { return vrx::_jn(30, 10.0); }, 1.551096078257467e-12, k2ulp},
    {"_jn(1000, 999)", [] { return vrx::_jn(1000, 999.0); }, 0.04064330787535862, 1e-15},
    {"_jn(200, 150)", [] { return vrx::_jn(200, 150.0); }, 8.057702198396854e-14, 1e-15},
    // Forward recurrence where |x| is far above the order (the backward one
    // would start 1.5e15 steps away).
    {"_jn(3, 1e15)", [] { return vrx::_jn(3, 1e15); }, -2.446866512377135e-08, 1e-12},
    // The continued fraction at an argument just above its threshold.
    {"_jn(2, 6e-9)", [] { return vrx::_jn(2, 6e-9); }, 4.5e-18, k2ulp},
    {"_yn(-3, 2)", [] { return vrx::_yn(-3, 2.0); }, 1.1277837768404277, k2ulp},
    {"_yn(30, 10)", [] { return vrx::_yn(30, 10.0); }, -7256142316.10033, 1e-14},
    {"_yn(1000, 999)", [] { return vrx::_yn(1000, 999.0); }, -0.08463824228301954, 1e-14},
    {"_yn(40, 1e-3)", [] { return vrx::_yn(40, 1e-3); }, -7.138961395399322e+177, 1e-14},
    {"_yn(5, 1e10)", [] { return vrx::_yn(5, 1e10); }, -2.175591759842527e-06, 1e-12},
    {"_erf(7)", [] { return vrx::_erf(7.0); }, 1.0, kExact},
    {"_erf(-1)", [] { return vrx::_erf(-1.0); }, -0.8427007929497149, k2ulp},
    {"_erfc(-1)", [] { return vrx::_erfc(-1.0); }, 2 - 0.15729920705028513, k2ulp},
    {"_erfc(27), a subnormal result", [] { return vrx::_erfc(27.0); }, 5.2370464393526e-319, 1e-5},
    {"_gamma(1)", [] { return vrx::_gamma(1.0); }, 0.0, kExact},
    {"_gamma(2)", [] { return vrx::_gamma(2.0); }, 0.0, kExact},
    {"_gamma(0.5)", [] { return vrx::_gamma(0.5); }, 0.5723649429247001, k2ulp},
};

INSTANTIATE_TEST_SUITE_P(Cases, SpecialFunctions, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SpecialCase> &info) {
                             // GoogleTest takes only letters, digits and underscores in a test
                             // name, so "_jn(3, 0)" at index 8 becomes "_jn_3__0__8". The index
                             // keeps names distinct even if two descriptions map to the same text.
                             std::string name;
                             for (const char *p = info.param.what; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name + "_" + std::to_string(info.index);
                         });

TEST(SpecialFunctions, RelatedOrdersAgree) {
    for (double x : {0.3, 1.0, 3.9, 4.0, 7.5, 123.4}) {
        // These are exact comparisons, so the general-order functions must give the very value of
        // the dedicated ones, not merely a close one.
        EXPECT_EQ(vrx::_jn(0, x), vrx::_j0(x)) << x;
        EXPECT_EQ(vrx::_jn(1, x), vrx::_j1(x)) << x;
        EXPECT_EQ(vrx::_jn(-1, x), -vrx::_j1(x)) << x;
        EXPECT_EQ(vrx::_yn(0, x), vrx::_y0(x)) << x;
        EXPECT_EQ(vrx::_yn(-1, x), -vrx::_y1(x)) << x;
        EXPECT_EQ(vrx::_erfc(-x), 2 - vrx::_erfc(x)) << x;
    }
}

TEST(SpecialFunctions, HookReplacesABesselResult) {
    HookInstalled hook;
    // Set after the hook is constructed, because the constructor turns replacement off.
    hook_replaces = true;
    hook_replacement = 7;
    errno_ref() = 0;
    EXPECT_EQ(vrx::_y0(-1.0), 7.0);
    // The hook returned nonzero, so the library must leave errno alone.
    EXPECT_EQ(errno_ref(), 0);
    ASSERT_EQ(last_hook.calls, 1);
    EXPECT_EQ(last_hook.cause, 0);
    EXPECT_EQ(last_hook.code, 0);
    // The record is taken before the hook overwrites retval, so it holds the library's own result,
    // -infinity, although the caller got 7.
    EXPECT_EQ(last_hook.retval, -kInf);
}

}  // namespace
