// The exported floating-point constants, bit for bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "math/math_internal.h"

namespace {

// Checks the exported constants by their stored bytes wherever a value comparison would fail or
// hide a difference: a NaN never equals itself, and -0 equals +0. Doubles and floats are copied by
// bits_of into an integer of the same width, while extended constants go through expect_extended.
template <class T, class B> B bits_of(const T &v) {
    B b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Compares the low 8 bytes as the significand and the next 2 as sign and exponent. The padding
// after these 10 bytes is no part of the value, so it is not compared.
void expect_extended(const long double *v, std::uint16_t sign_exponent, std::uint64_t significand) {
    std::uint64_t sig;
    std::uint16_t se;
    std::memcpy(&sig, v, 8);
    std::memcpy(&se, reinterpret_cast<const char *>(v) + 8, 2);
    EXPECT_EQ(se, sign_exponent);
    EXPECT_EQ(sig, significand);
}

TEST(Constants, HaveTheirBitPatterns) {
    using namespace vrx::xdata;
    // The outer parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((bits_of<double, std::uint64_t>(*_infinity)), 0x7FF0000000000000ull);
    EXPECT_EQ((bits_of<double, std::uint64_t>(*_dposqnan)), 0x7FF8000000000000ull);
    // The extended format stores its integer bit, so infinity has the significand
    // 0x8000000000000000 and not 0; the quiet NaN below also sets the next bit, giving
    // 0xC000000000000000.
    expect_extended(_LHUGE_VAL, 0x7FFF, 0x8000000000000000ull);
    expect_extended(_ldposinfi, 0x7FFF, 0x8000000000000000ull);
    expect_extended(_ldposqnan, 0x7FFF, 0xC000000000000000ull);
    EXPECT_EQ((bits_of<float, std::uint32_t>(*_fposinfi)), 0x7F800000u);
    EXPECT_EQ((bits_of<float, std::uint32_t>(*_fposqnan)), 0x7FC00000u);
    EXPECT_EQ((bits_of<float, std::uint32_t>(*_fzero)), 0u);
    EXPECT_EQ(*_fone, 1.0f);
    // 2^63 has the biased exponent 127 + 63 = 190 = 0xBE, which shifted left by 23 gives
    // 0x5F000000.
    EXPECT_EQ((bits_of<float, std::uint32_t>(*_f2to63)), 0x5F000000u);
    EXPECT_EQ(*_IEEE_DBL_SIGN_NEG_MASK, 0x80000000u);
    EXPECT_EQ(*_MAKE_DBL_POSITIVE, 0x7FFFFFFFu);
    EXPECT_EQ(*_IEEE_DBL_ALL_EXP_MASK, 0x7FF00000u);
    EXPECT_EQ(*_IEEE_DBL_INF_MASK, 0x000FFFFFu);
    EXPECT_EQ(*_IEEE_LDBL_SIGN_NEG_MASK, 0x8000u);
    EXPECT_EQ(*_MAKE_LDBL_POSITIVE, 0x7FFFu);
    EXPECT_EQ(*_IEEE_LDBL_ALL_EXP_MASK, 0x7FFFu);
    EXPECT_EQ(*_IEEE_LDBL_INF_MASK, 0x80000000u);
}

}  // namespace
