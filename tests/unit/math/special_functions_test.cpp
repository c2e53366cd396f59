// The special functions: known values, their error cases with the record
// the hook receives, the hook replacing a Bessel result, the orders and
// arguments where the integer-order recurrences could overflow or run on,
// and the coefficient tables against their generator.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "math/math_functions.h"
#include "math_test_support.h"

namespace {

using namespace math_test;

constexpr double kInf = __builtin_inf();
const double kNegNaN = from_bits(0xFFF8000000000000ull);
constexpr int kNoHook = -1;
constexpr double kExact = 0;  // the tolerance of a result compared by bits

struct SpecialCase {
    const char *what;
    std::function<double()> call;
    double result;
    double tolerance;  // relative; kExact compares the bits
    int error;         // errno after the call (0: unchanged)
    int type;          // record type, kNoHook when the hook must not run
    const char *name;
    double first, second;
};

void PrintTo(const SpecialCase &c, std::ostream *os) { *os << c.what; }

class SpecialFunctions : public ::testing::TestWithParam<SpecialCase> {};

TEST_P(SpecialFunctions, ResultErrnoAndRecord) {
    const SpecialCase &c = GetParam();
    HookInstalled hook;
    errno_ref() = 0;
    double got = c.call();
    if (c.tolerance == kExact)
        EXPECT_EQ(bits_of(got), bits_of(c.result)) << c.what << " gave " << got;
    else
        EXPECT_NEAR(got, c.result, std::fabs(c.result) * c.tolerance) << c.what;
    EXPECT_EQ(errno_ref(), c.error) << c.what;
    if (c.type == kNoHook) {
        EXPECT_EQ(last_hook.calls, 0) << c.what;
        return;
    }
    ASSERT_EQ(last_hook.calls, 1) << c.what;
    EXPECT_EQ(last_hook.type, c.type) << c.what;
    EXPECT_EQ(last_hook.name, c.name) << c.what;
    EXPECT_EQ(last_hook.first, c.first) << c.what;
    EXPECT_EQ(last_hook.second, c.second) << c.what;
}

constexpr double k2ulp = 4.5e-16;

const SpecialCase kCases[] = {
    // Values.
    {"_j0(0)", [] { return vrx::_j0(0.0); }, 1.0, kExact, 0, kNoHook, "", 0, 0},
    {"_j0(1)", [] { return vrx::_j0(1.0); }, 0.7651976865579666, k2ulp, 0, kNoHook, "", 0, 0},
    {"_j1(1)", [] { return vrx::_j1(1.0); }, 0.4400505857449335, k2ulp, 0, kNoHook, "", 0, 0},
    {"_j0(4)", [] { return vrx::_j0(4.0); }, -0.39714980986384735, k2ulp, 0, kNoHook, "", 0, 0},
    {"_j0 just above 4", [] { return vrx::_j0(std::nextafter(4.0, 5.0)); }, -0.39714980986384735, k2ulp, 0,
     kNoHook, "", 0, 0},
    {"_j1(1e-310)", [] { return vrx::_j1(1e-310); }, 0.0, kExact, 0, kNoHook, "", 0, 0},
    {"_j1(-1e-9)", [] { return vrx::_j1(-1e-9); }, -5e-10, kExact, 0, kNoHook, "", 0, 0},
    {"_y1(0)", [] { return vrx::_y1(0.0); }, -kInf, kExact, 0, kNoHook, "", 0, 0},
    {"_jn(3, 0)", [] { return vrx::_jn(3, 0.0); }, 0.0, kExact, 0, kNoHook, "", 0, 0},
    {"_jn(2, 1)", [] { return vrx::_jn(2, 1.0); }, 0.1149034849319005, k2ulp, 0, kNoHook, "", 0, 0},
    {"_jn(10, 1)", [] { return vrx::_jn(10, 1.0); }, 2.6306151236874534e-10, k2ulp, 0, kNoHook, "", 0, 0},
    {"_jn(-3, 2)", [] { return vrx::_jn(-3, 2.0); }, -0.12894324947440206, k2ulp, 0, kNoHook, "", 0, 0},
    {"_jn(30, 10)", [] { return vrx::_jn(30, 10.0); }, 1.551096078257467e-12, k2ulp, 0, kNoHook, "", 0, 0},
    {"_jn(1000, 999)", [] { return vrx::_jn(1000, 999.0); }, 0.04064330787535862, 1e-15, 0, kNoHook, "", 0, 0},
    {"_jn(200, 150)", [] { return vrx::_jn(200, 150.0); }, 8.057702198396854e-14, 1e-15, 0, kNoHook, "", 0, 0},
    // Forward recurrence where |x| is far above the order (the backward one
    // would start 1.5e15 steps away).
    {"_jn(3, 1e15)", [] { return vrx::_jn(3, 1e15); }, -2.446866512377135e-08, 1e-12, 0, kNoHook, "", 0, 0},
    // The continued fraction at an argument just above its threshold.
    {"_jn(2, 6e-9)", [] { return vrx::_jn(2, 6e-9); }, 4.5e-18, k2ulp, 0, kNoHook, "", 0, 0},
    {"_yn(-3, 2)", [] { return vrx::_yn(-3, 2.0); }, 1.1277837768404277, k2ulp, 0, kNoHook, "", 0, 0},
    {"_yn(30, 10)", [] { return vrx::_yn(30, 10.0); }, -7256142316.10033, 1e-14, 0, kNoHook, "", 0, 0},
    {"_yn(1000, 999)", [] { return vrx::_yn(1000, 999.0); }, -0.08463824228301954, 1e-14, 0, kNoHook, "", 0, 0},
    {"_yn(5, 1e10)", [] { return vrx::_yn(5, 1e10); }, -2.175591759842527e-06, 1e-12, 0, kNoHook, "", 0, 0},
    {"_erf(7)", [] { return vrx::_erf(7.0); }, 1.0, kExact, 0, kNoHook, "", 0, 0},
    {"_erf(-1)", [] { return vrx::_erf(-1.0); }, -0.8427007929497149, k2ulp, 0, kNoHook, "", 0, 0},
    {"_erfc(-1)", [] { return vrx::_erfc(-1.0); }, 2 - 0.15729920705028513, k2ulp, 0, kNoHook, "", 0, 0},
    {"_erfc(27), a subnormal result", [] { return vrx::_erfc(27.0); }, 5.2370464393526e-319, 1e-5, 0, kNoHook, "",
     0, 0},
    {"_gamma(1)", [] { return vrx::_gamma(1.0); }, 0.0, kExact, 0, kNoHook, "", 0, 0},
    {"_gamma(2)", [] { return vrx::_gamma(2.0); }, 0.0, kExact, 0, kNoHook, "", 0, 0},
    {"_gamma(0.5)", [] { return vrx::_gamma(0.5); }, 0.5723649429247001, k2ulp, 0, kNoHook, "", 0, 0},
    // Errors.
    {"_y0(0)", [] { return vrx::_y0(0.0); }, -kInf, kExact, 1, 1, "_y0", 0.0, 0},
    {"_y1(1e-308)", [] { return vrx::_y1(1e-308); }, -kInf, kExact, 2, 4, "_y1", 1e-308, 0},
    {"_y1(-2)", [] { return vrx::_y1(-2.0); }, -kInf, kExact, 1, 1, "_y1", -2.0, 0},
    {"_jn(5, 1e-20)", [] { return vrx::_jn(5, 1e-20); }, 0.0, kExact, 2, 4, "_jn", 5.0, 1e-20},
    {"_yn(2, 0)", [] { return vrx::_yn(2, 0.0); }, -kInf, kExact, 1, 1, "_yn", 2.0, 0.0},
    {"_yn(-2, 1e300)", [] { return vrx::_yn(-2, 1e300); }, 0.0, kExact, 2, 5, "_yn", -2.0, 1e300},
    {"_yn(40, 1e-3)", [] { return vrx::_yn(40, 1e-3); }, -7.138961395399322e+177, 1e-14, 0, kNoHook, "", 0, 0},
    {"_yn(200, 1e-3)", [] { return vrx::_yn(200, 1e-3); }, -kInf, kExact, 2, 3, "_yn", 200.0, 1e-3},
    {"_j0(1e16)", [] { return vrx::_j0(1e16); }, 0.0, kExact, 2, 5, "_j0", 1e16, 0},
    {"_j1(-1e16)", [] { return vrx::_j1(-1e16); }, 0.0, kExact, 2, 5, "_j1", -1e16, 0},
    {"_jn(3, 1e16)", [] { return vrx::_jn(3, 1e16); }, 0.0, kExact, 2, 5, "_jn", 3.0, 1e16},
    {"_erfc(30)", [] { return vrx::_erfc(30.0); }, 0.0, kExact, 2, 4, "erfc", 30.0, 0},
    {"_gamma(0)", [] { return vrx::_gamma(0.0); }, kInf, kExact, 2, 1, "gamma", 0.0, 0},
    {"_gamma(-1)", [] { return vrx::_gamma(-1.0); }, kNegNaN, kExact, 1, 1, "gamma", -1.0, 0},
    {"_gamma(1e306)", [] { return vrx::_gamma(1e306); }, kInf, kExact, 2, 3, "gamma", 1e306, 0},
    // The order INT_MIN, whose magnitude is no int: reported with the order
    // after the sign change, 2^31.
    {"_jn(INT_MIN, 1)", [] { return vrx::_jn(INT_MIN, 1.0); }, 0.0, kExact, 2, 4, "_jn", 2147483648.0, -1.0},
    {"_jn(INT_MIN, 1e5)", [] { return vrx::_jn(INT_MIN, 1e5); }, 0.0, kExact, 2, 4, "_jn", 2147483648.0, -1e5},
    {"_jn(INT_MAX, 1e5)", [] { return vrx::_jn(INT_MAX, 1e5); }, 0.0, kExact, 2, 4, "_jn", 2147483647.0, 1e5},
    {"_yn(INT_MIN, 1)", [] { return vrx::_yn(INT_MIN, 1.0); }, -kInf, kExact, 2, 3, "_yn", 2147483648.0, 1.0},
    // An order whose values pass the largest double long before the order
    // is reached: the recurrence stops there.
    {"_yn(100000, 1000)", [] { return vrx::_yn(100000, 1000.0); }, -kInf, kExact, 2, 3, "_yn", 100000.0, 1000.0},
};

INSTANTIATE_TEST_SUITE_P(Cases, SpecialFunctions, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SpecialCase> &info) {
                             std::string name;
                             for (const char *p = info.param.what; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name + "_" + std::to_string(info.index);
                         });

TEST(SpecialFunctions, RelatedOrdersAgree) {
    for (double x : {0.3, 1.0, 3.9, 4.0, 7.5, 123.4}) {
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
    hook_replaces = true;
    hook_replacement = 7;
    errno_ref() = 0;
    EXPECT_EQ(vrx::_y0(-1.0), 7.0);
    EXPECT_EQ(errno_ref(), 0);
    ASSERT_EQ(last_hook.calls, 1);
    EXPECT_EQ(last_hook.cause, 0);
    EXPECT_EQ(last_hook.code, 0);
    EXPECT_EQ(last_hook.retval, -kInf);
}

TEST(SpecialFunctions, CoefficientTablesMatchTheirGenerator) {
    std::string command =
        std::string("python3 ") + VRX_TEST_SOURCE_DIR + "/tools/gen_math_coefficients.py --check";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
