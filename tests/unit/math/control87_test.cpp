// The floating-point unit's control functions, read back from the hardware
// (bit 6 of the control word is reserved and reads as 1).
#include <gtest/gtest.h>

#include <cmath>

#include "math/math_functions.h"
#include "math_test_support.h"

namespace {

using namespace math_test;

std::uint16_t hardware_control_word() {
    std::uint16_t cw;
    asm volatile("fnstcw %0" : "=m"(cw));
    return cw;
}

std::uint16_t hardware_status_word() {
    std::uint16_t sw;
    asm volatile("fnstsw %0" : "=a"(sw));
    return sw;
}

void raise_inexact_and_overflow() {
    volatile float big = 3e38f;
    volatile float r = big * 10.0f;
    (void)r;
}

struct Fpu : ::testing::Test {
    void SetUp() override { vrx::_fpreset(); }
    void TearDown() override { vrx::_fpreset(); }
};

TEST_F(Fpu, ResetLoadsTheDefaultControlWord) {
    std::uint16_t odd = 0x0C7F;
    asm volatile("fldcw %0" : : "m"(odd));
    vrx::_fpreset();
    EXPECT_EQ(hardware_control_word(), 0x037F);
    EXPECT_EQ(vrx::_control87(0, 0), 0x037Fu);
}

TEST_F(Fpu, Control87MergesUnderTheMaskAndReturnsTheOldWord) {
    EXPECT_EQ(vrx::_control87(0x0C00, 0x0C00), 0x037Fu);  // round toward zero
    EXPECT_EQ(hardware_control_word(), 0x0F7F);
    EXPECT_EQ(vrx::_control87(0x0200, 0x0300), 0x0F7Fu);  // 53-bit precision
    EXPECT_EQ(hardware_control_word(), 0x0E7F);
    // Unmasking writes 0 bits; the reserved bit 6 still reads back as 1.
    EXPECT_EQ(vrx::_control87(0x0322, 0xFFFF), 0x0E7Fu);
    EXPECT_EQ(hardware_control_word(), 0x0362);
    vrx::_control87(0x3F, 0x3F);
    EXPECT_EQ(hardware_control_word(), 0x037F);
    EXPECT_EQ(vrx::_control87(0, 0), 0x037Fu);  // a zero mask changes nothing
}

TEST_F(Fpu, StatusAndClear) {
    vrx::_clear87();
    EXPECT_EQ(vrx::_status87() & 0x3F, 0u);
    raise_inexact_and_overflow();
    unsigned sw = vrx::_status87();
    EXPECT_EQ(sw & 0x28u, 0x28u);  // overflow and precision flags
    EXPECT_EQ(vrx::_clear87(), sw);
    EXPECT_EQ(hardware_status_word() & 0x3F, 0);
}

TEST_F(Fpu, NinitReinitialisesOnly) {
    std::uint16_t cw = 0x027F;
    asm volatile("fldcw %0" : : "m"(cw));
    vrx::_fpninit();
    EXPECT_EQ(hardware_control_word(), 0x037F);
    EXPECT_EQ(hardware_status_word() & 0x3F, 0);
}

TEST_F(Fpu, FunctionsComputeIn64BitPrecisionWhateverTheCallerSet) {
    struct {
        const char *what;
        double (*call)();
    } const cases[] = {
        {"exp", [] { return vrx::exp(1.0); }},
        {"sin", [] { return vrx::sin(3.0); }},
        {"sqrt", [] { return vrx::sqrt(2.0); }},
        {"_erf", [] { return vrx::_erf(0.5); }},
        {"_gamma", [] { return vrx::_gamma(4.5); }},
        {"_j0", [] { return vrx::_j0(1.0); }},
        {"_y1", [] { return vrx::_y1(7.0); }},
        {"_jn", [] { return vrx::_jn(5, 2.0); }},
        {"_yn", [] { return vrx::_yn(3, 2.0); }},
    };
    for (const auto &c : cases) {
        double reference = c.call();
        vrx::_control87(0x0C00, 0x0F00);  // 24-bit precision, rounding toward zero
        double under_single = c.call();
        EXPECT_EQ(hardware_control_word(), 0x0C7F) << c.what;
        vrx::_fpreset();
        EXPECT_EQ(under_single, reference) << c.what;
    }
}

TEST_F(Fpu, CeilAndFloorRestoreTheCallersRounding) {
    vrx::_control87(0x0C00, 0x0C00);
    EXPECT_EQ(vrx::ceil(-1.5), -1.0);
    EXPECT_EQ(vrx::floor(-1.5), -2.0);
    EXPECT_EQ(vrx::ceil(-0.5), -0.0);
    EXPECT_TRUE(std::signbit(vrx::ceil(-0.5)));
    EXPECT_EQ(hardware_control_word(), 0x0F7F);
}

// Arguments whose root, rounded to extended precision, lies exactly halfway
// between two doubles: rounding that again to double gives the wrong
// neighbour in two of these; sqrt takes the root at double precision.
TEST_F(Fpu, SqrtRoundsOnceWhereTheExtendedRootIsHalfway) {
    struct {
        double x, root;
    } const cases[] = {
        {0x1.4ab2d9d9eebcdp-48, 0x1.22f641c038af1p-24},
        {0x1.37845f3b80632p+7, 0x1.8f5ed4ccaf052p+3},
        {0x1.443ac8faa8358p-52, 0x1.201a1f40217f2p-26},
        {0x1.77e0547e1ef15p+35, 0x1.b6b090b7cc609p+17},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(vrx::sqrt(c.x), c.root) << c.x;
        EXPECT_EQ(vrx::_control87(0, 0), 0x037Fu);
    }
}

// Error flags the program's own arithmetic left set are not taken for the
// errors of the next math call, whichever way the function reads the flags.
TEST_F(Fpu, FlagsLeftByTheProgramAreNotErrors) {
    HookInstalled hook;
    volatile double big = 1e308;
    struct {
        const char *what;
        double (*call)();
        double result;
    } const cases[] = {
        {"sin", [] { return vrx::sin(0.5); }, 0x1.eaee8744b05fp-2},
        {"sqrt", [] { return vrx::sqrt(4.0); }, 2.0},
        {"exp", [] { return vrx::exp(0.0); }, 1.0},
        {"ldexp", [] { return vrx::ldexp(1.0, 3); }, 8.0},
        {"frexp", [] { int e; return vrx::frexp(8.0, &e) * e; }, 2.0},
    };
    for (const auto &c : cases) {
        big = big * 10;  // overflow, and invalid:
        volatile double nan = big - big;
        (void)nan;
        errno_ref() = 0;
        EXPECT_EQ(c.call(), c.result) << c.what;
        EXPECT_EQ(errno_ref(), 0) << c.what;
        EXPECT_EQ(last_hook.calls, 0) << c.what;
        big = 1e308;
    }
    // And an error of the call itself is still found: the computation that
    // runs again raises its flags again.
    struct {
        const char *what;
        double (*call)();
        double result;
        int error;
    } const errors[] = {
        {"sqrt(-1)", [] { return vrx::sqrt(-1.0); }, 0.0, 1},
        {"exp(1000)", [] { return vrx::exp(1000.0); }, __builtin_inf(), 2},
        {"log(0)", [] { return vrx::log(0.0); }, -__builtin_inf(), 2},
        {"pow(10, -400)", [] { return vrx::pow(10.0, -400.0); }, 0.0, 2},
    };
    int calls = 0;
    for (const auto &c : errors) {
        big = big * 10;
        errno_ref() = 0;
        EXPECT_EQ(c.call(), c.result) << c.what;
        EXPECT_EQ(errno_ref(), c.error) << c.what;
        EXPECT_EQ(last_hook.calls, ++calls) << c.what;
        big = 1e308;
    }
}

}  // namespace
