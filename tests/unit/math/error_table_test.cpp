// The error table: for each error case the result, errno and the record the
// math error hook receives; the hook replacing a result; precisions other
// than double not calling the hook.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>

#include "math/math_functions.h"
#include "math_test_support.h"

namespace {

using namespace math_test;

// Calls the math functions with arguments that lead to errors, or come close to one, and checks
// everything a caller can observe. Each row of kCases runs as its own test: errno is cleared, the
// call is made, and then the result, errno and the record left in last_hook are compared with the
// row. The separate MathErrorHook tests cover what a row cannot express: a hook that replaces the
// result, the float and long double forms, output pointers, and the state of the floating-point
// unit after an error. errno_ref(), last_hook and the hook_replaces settings are shared, so each
// test prepares them before its calls.
constexpr double kInf = __builtin_inf();
// The two quiet NaNs differ only in the sign bit, which the bitwise comparison sees. The negative
// one is the default NaN that x87 instructions produce for an invalid operation, so log(-1)
// expects kNegNaN while pow(0, 0) expects kNaN. Both must stay defined above kCases, which copies
// them when it is initialised.
const double kNaN = from_bits(0x7FF8000000000000ull);
const double kNegNaN = from_bits(0xFFF8000000000000ull);
// The record types in the table lie between 1 and 7, so -1 cannot be mistaken for one.
constexpr int kNoHook = -1;  // the case must not call the hook

// One row of the table. When type is kNoHook, only result and error are compared, and name, first
// and second are not read.
struct ErrorCase {
    const char *what;
    std::function<double()> call;
    double result;     // compared by bits
    int error;         // errno after the call (0: unchanged)
    int type;          // the hook's record type, kNoHook for no call
    const char *name;  // the hook's function name
    // The arguments as the record holds them, compared by bits. Functions of one argument expect 0
    // in second, and an integer argument is expected as a double: ldexp(1, 2000) has 2000.0 here.
    double first, second;
};

// GoogleTest finds this function through the namespace of ErrorCase and uses it to show the
// parameter; without it a failure would print the raw bytes of the struct.
void PrintTo(const ErrorCase &c, std::ostream *os) { *os << c.what; }

class ErrorTable : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorTable, ResultErrnoAndRecord) {
    const ErrorCase &c = GetParam();
    HookInstalled hook;
    // Cleared just before the call, so that a row with error 0 shows the call reported nothing and
    // a nonzero value cannot come from an earlier test.
    errno_ref() = 0;
    double got = c.call();
    // Comparing bits tells -0 from 0, which the pow(-0, 3) and pow(-0, 2) rows depend on, and it
    // also checks the sign and payload of a NaN, where == would be false.
    EXPECT_EQ(bits_of(got), bits_of(c.result)) << c.what << " gave " << got;
    EXPECT_EQ(errno_ref(), c.error) << c.what;
    if (c.type == kNoHook) {
        EXPECT_EQ(last_hook.calls, 0) << c.what;
        // Without a hook call there is no record of this row to compare.
        return;
    }
    // ASSERT ends the test here, because the fields below describe this call only if the hook ran.
    // Exactly one call is required, so an error reported twice also fails.
    ASSERT_EQ(last_hook.calls, 1) << c.what;
    EXPECT_EQ(last_hook.type, c.type) << c.what;
    EXPECT_EQ(last_hook.name, c.name) << c.what;
    EXPECT_EQ(bits_of(last_hook.first), bits_of(c.first)) << c.what;
    EXPECT_EQ(bits_of(last_hook.second), bits_of(c.second)) << c.what;
    // The record carries the value the function is about to return; as the hook replaces nothing
    // here, it must match the row's result.
    EXPECT_EQ(bits_of(last_hook.retval), bits_of(c.result)) << c.what;
}

// Columns follow ErrorCase: exp(1000) expects infinity, errno 2, record type 3, the name "exp" and
// the arguments 1000 and 0. The recorded name is not always that of the function called: __powi
// reports "pow" and _hypot "hypot", while the Bessel functions keep their underscore. Similar
// errors can also differ by function: pow(0, -1) expects errno 1 and type 1, but __powi(0, -1)
// errno 2 and type 7. The _hypot rows bracket the overflow: 1.5e308 twice gives about 2.1e308,
// above the largest double, while 1e300 twice fits although its squares do not.
const ErrorCase kCases[] = {
    {"log(0)", [] { return vrx::log(0.0); }, -kInf, 2, 2, "log", 0.0, 0},
    {"log(-1)", [] { return vrx::log(-1.0); }, kNegNaN, 1, 1, "log", -1.0, 0},
    {"log10(0)", [] { return vrx::log10(0.0); }, -kInf, 2, 2, "log10", 0.0, 0},
    {"log10(-2)", [] { return vrx::log10(-2.0); }, kNegNaN, 1, 1, "log10", -2.0, 0},
    {"exp(1000)", [] { return vrx::exp(1000.0); }, kInf, 2, 3, "exp", 1000.0, 0},
    {"exp(-1000)", [] { return vrx::exp(-1000.0); }, 0.0, 2, 4, "exp", -1000.0, 0},
    {"sqrt(-1)", [] { return vrx::sqrt(-1.0); }, 0.0, 1, 1, "sqrt", -1.0, 0},
    {"asin(2)", [] { return vrx::asin(2.0); }, 0.0, 1, 1, "asin", 2.0, 0},
    {"acos(-1.5)", [] { return vrx::acos(-1.5); }, 0.0, 1, 1, "acos", -1.5, 0},
    {"atan2(0, 0)", [] { return vrx::atan2(0.0, 0.0); }, 0.0, 1, 1, "atan2", 0.0, 0.0},
    {"pow(0, 0)", [] { return vrx::pow(0.0, 0.0); }, kNaN, 1, 1, "pow", 0.0, 0.0},
    {"pow(0, -1)", [] { return vrx::pow(0.0, -1.0); }, kInf, 1, 1, "pow", 0.0, -1.0},
    {"pow(-8, 1/3)", [] { return vrx::pow(-8.0, 1.0 / 3); }, kNegNaN, 1, 1, "pow", -8.0, 1.0 / 3},
    {"pow(-2, 1025)", [] { return vrx::pow(-2.0, 1025.0); }, -kInf, 2, 3, "pow", -2.0, 1025.0},
    {"pow(10, -400)", [] { return vrx::pow(10.0, -400.0); }, 0.0, 2, 4, "pow", 10.0, -400.0},
    {"pow(2, 1024)", [] { return vrx::pow(2.0, 1024.0); }, kInf, 2, 3, "pow", 2.0, 1024.0},
    {"sin(1e300)", [] { return vrx::sin(1e300); }, kNaN, 1, 5, "sin", 1e300, 0},
    {"cos(-1e19)", [] { return vrx::cos(-1e19); }, kNaN, 1, 5, "cos", -1e19, 0},
    {"tan(1e30)", [] { return vrx::tan(1e30); }, kNaN, 1, 5, "tan", 1e30, 0},
    {"sin(inf)", [] { return vrx::sin(kInf); }, kNaN, 1, 7, "sin", kInf, 0},
    {"sinh(1000)", [] { return vrx::sinh(1000.0); }, kInf, 2, 3, "sinh", 1000.0, 0},
    {"sinh(-1000)", [] { return vrx::sinh(-1000.0); }, -kInf, 2, 3, "sinh", -1000.0, 0},
    {"cosh(-800)", [] { return vrx::cosh(-800.0); }, kInf, 2, 3, "cosh", -800.0, 0},
    {"fmod(1, 0)", [] { return vrx::fmod(1.0, 0.0); }, 0.0, 1, 1, "fmod", 1.0, 0.0},
    {"fmod(inf, 2)", [] { return vrx::fmod(kInf, 2.0); }, 0.0, 1, 1, "fmod", kInf, 2.0},
    {"ldexp(1, 2000)", [] { return vrx::ldexp(1.0, 2000); }, kInf, 2, 3, "ldexp", 1.0, 2000.0},
    {"ldexp(-1, 2000)", [] { return vrx::ldexp(-1.0, 2000); }, -kInf, 2, 3, "ldexp", -1.0, 2000.0},
    {"ldexp(1, -2000)", [] { return vrx::ldexp(1.0, -2000); }, 0.0, 2, 4, "ldexp", 1.0, -2000.0},
    {"__powi(0, 0)", [] { return vrx::__powi(0.0, 0); }, kNaN, 1, 1, "pow", 0.0, 0.0},
    {"__powi(inf, 0)", [] { return vrx::__powi(kInf, 0); }, kNaN, 1, 1, "pow", kInf, 0.0},
    {"__powi(0, -1)", [] { return vrx::__powi(0.0, -1); }, kInf, 2, 7, "pow", 0.0, -1.0},
    {"__powi(-10, 309)", [] { return vrx::__powi(-10.0, 309); }, -kInf, 2, 3, "pow", -10.0, 309.0},
    {"__powi(10, -400)", [] { return vrx::__powi(10.0, -400); }, 0.0, 2, 4, "pow", 10.0, -400.0},
    {"_hypot(1.5e308, 1.5e308)", [] { return vrx::_hypot(1.5e308, 1.5e308); }, kInf, 2, 3, "hypot", 1.5e308,
     1.5e308},
    // A quiet NaN argument always reaches the error routine: the result is
    // that NaN with EDOM, whichever instruction met it first.
    {"sqrt(NaN)", [] { return vrx::sqrt(kNaN); }, kNaN, 1, 1, "sqrt", kNaN, 0},
    {"exp(-NaN)", [] { return vrx::exp(kNegNaN); }, kNegNaN, 1, 7, "exp", kNegNaN, 0},
    {"pow(NaN, 0)", [] { return vrx::pow(kNaN, 0.0); }, kNaN, 1, 7, "pow", kNaN, 0.0},
    {"pow(1, NaN)", [] { return vrx::pow(1.0, kNaN); }, kNaN, 1, 7, "pow", 1.0, kNaN},
    {"atan2(NaN, 0)", [] { return vrx::atan2(kNaN, 0.0); }, kNaN, 1, 1, "atan2", kNaN, 0.0},
    {"atan(NaN)", [] { return vrx::atan(kNaN); }, kNaN, 1, 7, "atan", kNaN, 0},
    {"tanh(NaN)", [] { return vrx::tanh(kNaN); }, kNaN, 1, 7, "tanh", kNaN, 0},
    {"fmod(2, NaN)", [] { return vrx::fmod(2.0, kNaN); }, kNaN, 1, 1, "fmod", 2.0, kNaN},
    {"sin(NaN)", [] { return vrx::sin(kNaN); }, kNaN, 1, 7, "sin", kNaN, 0},
    // A signalling NaN comes back quiet.
    {"log(sNaN)", [] { return vrx::log(from_bits(0x7FF0000000000001ull)); }, from_bits(0x7FF8000000000001ull),
     1, 7, "log", from_bits(0x7FF8000000000001ull), 0},
    {"pow(2, sNaN)", [] { return vrx::pow(2.0, from_bits(0xFFF0000000000002ull)); },
     from_bits(0xFFF8000000000002ull), 1, 7, "pow", 2.0, from_bits(0xFFF8000000000002ull)},
    // Results the functions give without error.
    {"pow(-1, 1e300) (huge exponents are even)", [] { return vrx::pow(-1.0, 1e300); }, 1.0, 0, kNoHook, "", 0, 0},
    // Long double exponents are odd integers up to 2^64.
    {"powl(-1, 2^53 + 1)", [] { return static_cast<double>(vrx::powl(-1.0L, 9007199254740993.0L)); }, -1.0, 0,
     kNoHook, "", 0, 0},
    {"powl(-1, 2^64 - 1)", [] { return static_cast<double>(vrx::powl(-1.0L, 18446744073709551615.0L)); }, -1.0, 0,
     kNoHook, "", 0, 0},
    {"powl(-1, 2^64)", [] { return static_cast<double>(vrx::powl(-1.0L, 18446744073709551616.0L)); }, 1.0, 0,
     kNoHook, "", 0, 0},
    {"pow(-2, 1e300)", [] { return vrx::pow(-2.0, 1e300); }, kInf, 2, 3, "pow", -2.0, 1e300},
    {"pow(-0.5, 1e300)", [] { return vrx::pow(-0.5, 1e300); }, 0.0, 2, 4, "pow", -0.5, 1e300},
    {"atan2(1e-310, 1) (subnormal result)", [] { return vrx::atan2(1e-310, 1.0); }, 1e-310, 0, kNoHook, "", 0, 0},
    {"exp(-709.5) (subnormal result)", [] { return vrx::exp(-709.5); }, 0x0.54e90c99fb878p-1022, 0, kNoHook, "", 0,
     0},
    {"ldexp(1, -1074)", [] { return vrx::ldexp(1.0, -1074); }, 0x1p-1074, 0, kNoHook, "", 0, 0},
    {"__powi(2, 0)", [] { return vrx::__powi(2.0, 0); }, 1.0, 0, kNoHook, "", 0, 0},
    // The squaring overflows before the reciprocal is taken.
    {"__powi(2, INT_MIN)", [] { return vrx::__powi(2.0, INT_MIN); }, 0.0, 2, 3, "pow", 2.0, double(INT_MIN)},
    {"__powi(1, INT_MIN)", [] { return vrx::__powi(1.0, INT_MIN); }, 1.0, 0, kNoHook, "", 0, 0},
    {"pow(-0, 3)", [] { return vrx::pow(-0.0, 3.0); }, -0.0, 0, kNoHook, "", 0, 0},
    {"pow(-0, 2)", [] { return vrx::pow(-0.0, 2.0); }, 0.0, 0, kNoHook, "", 0, 0},
    {"_hypot(1e300, 1e300)", [] { return vrx::_hypot(1e300, 1e300); }, 1.4142135623730952e300, 0, kNoHook, "", 0,
     0},
    // The special functions (the Bessel functions report with cause 0).
    {"_y0(0)", [] { return vrx::_y0(0.0); }, -kInf, 1, 1, "_y0", 0.0, 0},
    {"_y1(1e-308)", [] { return vrx::_y1(1e-308); }, -kInf, 2, 4, "_y1", 1e-308, 0},
    {"_y1(-2)", [] { return vrx::_y1(-2.0); }, -kInf, 1, 1, "_y1", -2.0, 0},
    {"_jn(5, 1e-20)", [] { return vrx::_jn(5, 1e-20); }, 0.0, 2, 4, "_jn", 5.0, 1e-20},
    {"_yn(2, 0)", [] { return vrx::_yn(2, 0.0); }, -kInf, 1, 1, "_yn", 2.0, 0.0},
    {"_yn(-2, 1e300)", [] { return vrx::_yn(-2, 1e300); }, 0.0, 2, 5, "_yn", -2.0, 1e300},
    {"_yn(200, 1e-3)", [] { return vrx::_yn(200, 1e-3); }, -kInf, 2, 3, "_yn", 200.0, 1e-3},
    {"_j0(1e16)", [] { return vrx::_j0(1e16); }, 0.0, 2, 5, "_j0", 1e16, 0},
    {"_j1(-1e16)", [] { return vrx::_j1(-1e16); }, 0.0, 2, 5, "_j1", -1e16, 0},
    {"_jn(3, 1e16)", [] { return vrx::_jn(3, 1e16); }, 0.0, 2, 5, "_jn", 3.0, 1e16},
    {"_erfc(30)", [] { return vrx::_erfc(30.0); }, 0.0, 2, 4, "erfc", 30.0, 0},
    {"_gamma(0)", [] { return vrx::_gamma(0.0); }, kInf, 2, 1, "gamma", 0.0, 0},
    {"_gamma(-1)", [] { return vrx::_gamma(-1.0); }, kNegNaN, 1, 1, "gamma", -1.0, 0},
    {"_gamma(1e306)", [] { return vrx::_gamma(1e306); }, kInf, 2, 3, "gamma", 1e306, 0},
    // The order INT_MIN, whose magnitude is no int: reported with the order
    // after the sign change, 2^31.
    {"_jn(INT_MIN, 1)", [] { return vrx::_jn(INT_MIN, 1.0); }, 0.0, 2, 4, "_jn", 2147483648.0, -1.0},
    {"_jn(INT_MIN, 1e5)", [] { return vrx::_jn(INT_MIN, 1e5); }, 0.0, 2, 4, "_jn", 2147483648.0, -1e5},
    {"_jn(INT_MAX, 1e5)", [] { return vrx::_jn(INT_MAX, 1e5); }, 0.0, 2, 4, "_jn", 2147483647.0, 1e5},
    {"_yn(INT_MIN, 1)", [] { return vrx::_yn(INT_MIN, 1.0); }, -kInf, 2, 3, "_yn", 2147483648.0, 1.0},
    // An order whose values pass the largest double long before the order
    // is reached: the recurrence stops there.
    {"_yn(100000, 1000)", [] { return vrx::_yn(100000, 1000.0); }, -kInf, 2, 3, "_yn", 100000.0, 1000.0},
};

// The generated test names end in the row's index, so inserting a row renumbers the ones after it.
INSTANTIATE_TEST_SUITE_P(Cases, ErrorTable, ::testing::ValuesIn(kCases));

// When the hook supplies a value, the function returns that value and leaves errno alone. The same
// log(-1) call in the table, where nothing is replaced, sets errno to 1.
TEST(MathErrorHook, ReplacesTheResultAndKeepsErrno) {
    HookInstalled hook;
    hook_replaces = true;
    hook_replacement = 42;
    errno_ref() = 0;
    EXPECT_EQ(vrx::log(-1.0), 42.0);
    EXPECT_EQ(errno_ref(), 0);
    EXPECT_EQ(last_hook.cause, vrx::kCauseInvalid);
    EXPECT_EQ(last_hook.code, 0);
    // A second error with a different cause and code from log(-1). errno is not cleared in
    // between, so the last check covers this call after the earlier one has already been checked.
    EXPECT_EQ(vrx::pow(0.0, -2.0), 42.0);
    EXPECT_EQ(last_hook.cause, vrx::kCausePowDomain);
    EXPECT_EQ(last_hook.code, 5);
    EXPECT_EQ(errno_ref(), 0);
}

// These forms still set errno and return their usual error results; only the hook is left out. The
// single check of last_hook.calls at the end covers all four calls.
TEST(MathErrorHook, FloatAndLongDoubleDoNotCallIt) {
    HookInstalled hook;
    errno_ref() = 0;
    float f = vrx::logf(-1.0f);
    EXPECT_TRUE(std::isnan(f));
    EXPECT_EQ(errno_ref(), 1);
    errno_ref() = 0;
    // e^100000 is about 10^43429, far above the largest extended value of about 10^4932, so this
    // overflows even in long double.
    EXPECT_EQ(vrx::expl(100000.0L), __builtin_infl());
    EXPECT_EQ(errno_ref(), 2);
    errno_ref() = 0;
    EXPECT_EQ(vrx::sqrtf(-4.0f), 0.0f);
    EXPECT_EQ(errno_ref(), 1);
    // 10^39 fits a double but exceeds the largest float, about 3.4e38, so the error belongs to the
    // float result. errno needs no clearing first: sqrtf left 1, and 2 can only come from this
    // call.
    EXPECT_EQ(vrx::powf(10.0f, 39.0f), __builtin_inff());
    EXPECT_EQ(errno_ref(), 2);
    EXPECT_EQ(last_hook.calls, 0);
}

TEST(MathErrorHook, FrexpAndModfOutputs) {
    HookInstalled hook;
    // A starting value that frexp does not store for infinity, so the 0 expected below proves that
    // the output was written.
    int e = 99;
    errno_ref() = 0;
    double r = vrx::frexp(__builtin_inf(), &e);
    EXPECT_TRUE(std::isnan(r));
    EXPECT_EQ(e, 0);
    EXPECT_EQ(errno_ref(), 1);
    EXPECT_EQ(last_hook.type, 1);
    EXPECT_EQ(last_hook.name, "frexp");
    // The record has room only for doubles, so the pointer argument appears as its address read as
    // a signed int and then converted. An address of 0xFFFFD000 would be expected as -12288.0.
    EXPECT_EQ(last_hook.second, double(static_cast<int>(reinterpret_cast<std::uintptr_t>(&e))));
    double i = 0;
    errno_ref() = 0;
    r = vrx::modf(__builtin_inf(), &i);
    EXPECT_TRUE(std::isnan(r));
    // Although modf returns NaN and sets errno, it still stores the infinity as the integer part,
    // unlike frexp, which stores 0.
    EXPECT_EQ(i, __builtin_inf());
    EXPECT_EQ(errno_ref(), 1);
    // A hook that deals with the error leaves the outputs alone.
    hook_replaces = true;
    hook_replacement = 5;
    // Set again because the first frexp call left 0 here, which would look the same as a fresh
    // store of 0.
    e = 99;
    errno_ref() = 0;
    EXPECT_EQ(vrx::frexp(-__builtin_inf(), &e), 5.0);
    EXPECT_EQ(e, 99);
    EXPECT_EQ(errno_ref(), 0);
}

// Runs without installing the hook and starts from a control word other than the default, so a
// function that restored the default 0x037F instead of the caller's word would be caught.
TEST(MathErrorHook, StatusIsClearAndControlWordKeptAfterAnError) {
    std::uint16_t cw = 0x027F;  // 53-bit precision
    asm volatile("fldcw %0" : : "m"(cw));
    errno_ref() = 0;
    EXPECT_EQ(vrx::log(0.0), -__builtin_inf());
    // The mask 0x3F selects the six exception flags; the division by zero that log(0) signals must
    // not stay visible to the caller.
    EXPECT_EQ(vrx::_status87() & 0x3F, 0u);
    // A zero mask changes nothing, so this only reads the current control word.
    EXPECT_EQ(vrx::_control87(0, 0), 0x027Fu);
    // Puts the default control word back, since later tests in the same process would otherwise
    // run at 53-bit precision. The checks above are EXPECT and not ASSERT, so a failure still
    // reaches this line.
    vrx::_fpreset();
}

}  // namespace
