// The digit writer against texts computed independently (by arbitrary
// precision arithmetic, outside this library), and against the host's
// conversions on generated values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "string/digit_writer.h"
#include "string_test_support.h"

namespace {

using vrx::kDigitTextMax;
using vrx::kLowerDigits;
using vrx::kUpperDigits;

// Runs the digit writer on fixed limits, on minimum digit counts and on generated values, and
// compares the texts. Most checks go through unsigned_text and signed_text, which write into a
// local buffer, require the returned count to equal the length of the terminated text, and hand
// back a string. The backward writer is called directly, because it takes the end of a buffer and
// returns the first digit instead of producing a terminated text.
template <class U>
std::string unsigned_text(U value, unsigned radix, const char *alphabet = kLowerDigits, unsigned min_digits = 1) {
    // The case with a minimum of 100 digits needs 101 characters with its terminator.
    char buf[200];
    std::size_t n = vrx::write_unsigned(buf, value, radix, alphabet, min_digits);
    EXPECT_EQ(n, std::char_traits<char>::length(buf));
    return buf;
}

// Passes neither alphabet nor minimum, so the defaults of write_signed apply; the count it checks
// includes the minus sign.
template <class S>
std::string signed_text(S value, unsigned radix) {
    char buf[kDigitTextMax];
    std::size_t n = vrx::write_signed(buf, value, radix);
    EXPECT_EQ(n, std::char_traits<char>::length(buf));
    return buf;
}

// UINT_MAX and the largest 64-bit value in every radix.
struct Limits {
    unsigned radix;
    const char *uint32_max;
    // Both texts use lower-case letters; the upper-case form is derived in the test.
    const char *uint64_max;
};
// One row for each radix from 2 to 36. In radix 36, for example, 4294967295 leaves remainder 3,
// which is the last digit of 1z141z3.
constexpr Limits kLimits[] = {
    { 2, "11111111111111111111111111111111", "1111111111111111111111111111111111111111111111111111111111111111"},
    { 3, "102002022201221111210", "11112220022122120101211020120210210211220"},
    { 4, "3333333333333333", "33333333333333333333333333333333"},
    { 5, "32244002423140", "2214220303114400424121122430"},
    { 6, "1550104015503", "3520522010102100444244423"},
    { 7, "211301422353", "45012021522523134134601"},
    { 8, "37777777777", "1777777777777777777777"},
    { 9, "12068657453", "145808576354216723756"},
    {10, "4294967295", "18446744073709551615"},
    {11, "1904440553", "335500516a429071284"},
    {12, "9ba461593", "839365134a2a240713"},
    {13, "535a79888", "219505a9511a867b72"},
    {14, "2ca5b7463", "8681049adb03db171"},
    {15, "1a20dcd80", "2c1d56b648c6cd110"},
    {16, "ffffffff", "ffffffffffffffff"},
    {17, "a7ffda90", "67979g60f5428010"},
    {18, "704he7g3", "2d3fgb0b9cg4bd2f"},
    {19, "4f5aff65", "141c8786h1ccaagg"},
    {20, "3723ai4f", "b53bjh07be4dj0f"},
    {21, "281d55i3", "5e8g4ggg7g56dif"},
    {22, "1fj8b183", "2l4lf104353j8kf"},
    {23, "1606k7ib", "1ddh88h2782i515"},
    {24, "mb994af", "l12ee5fn0ji1if"},
    {25, "hek2mgk", "c9c336o0mlb7ef"},
    {26, "dnchbnl", "7b7n2pcniokcgf"},
    {27, "b28jpdl", "4eo8hfam6fllmo"},
    {28, "8pfgih3", "2nc6j26l66rhof"},
    {29, "76beigf", "1n3rsh11f098rn"},
    {30, "5qmcpqf", "14l9lkmo30o40f"},
    {31, "4q0jto3", "nd075ib45k86f"},
    {32, "3vvvvvv", "fvvvvvvvvvvvv"},
    {33, "3aokq93", "b1w8p7j5q9r6f"},
    {34, "2qhxjlh", "7orp63sh4dphh"},
    {35, "2br45qa", "5g24a25twkwff"},
    {36, "1z141z3", "3w5e11264sgsf"},
};

TEST(DigitWriter, LargestValuesInEveryRadix) {
    // Radixes 2 to 36 inclusive make 36 - 2 + 1 = 35 rows, so a dropped row stops the build.
    static_assert(sizeof kLimits / sizeof kLimits[0] == 35);
    for (const Limits &l : kLimits) {
        EXPECT_EQ(unsigned_text<std::uint32_t>(0xFFFFFFFFu, l.radix), l.uint32_max) << l.radix;
        EXPECT_EQ(unsigned_text<std::uint64_t>(~0ull, l.radix), l.uint64_max) << l.radix;
        // The same value held in a 64-bit type goes through the 32-bit tail.
        EXPECT_EQ(unsigned_text<std::uint64_t>(0xFFFFFFFFu, l.radix), l.uint32_max) << l.radix;
        // Letters are the only characters changed, since the decimal digits sort below 'a'.
        std::string upper = l.uint64_max;
        for (char &c : upper)
            if (c >= 'a') c = static_cast<char>(c - 'a' + 'A');
        EXPECT_EQ(unsigned_text<std::uint64_t>(~0ull, l.radix, kUpperDigits), upper) << l.radix;
        EXPECT_EQ(unsigned_text<std::uint32_t>(0, l.radix), "0");
        // The radix less one is the largest value with a single digit, and the radix itself is the
        // smallest with two, so this pair pins the carry into a second digit.
        EXPECT_EQ(unsigned_text<std::uint32_t>(l.radix - 1, l.radix), std::string(1, kLowerDigits[l.radix - 1]));
        EXPECT_EQ(unsigned_text<std::uint32_t>(l.radix, l.radix), "10");
    }
}

TEST(DigitWriter, SignedLimits) {
    struct {
        long long value;
        unsigned radix;
        const char *text;
        // Marks rows that are also run through the int instantiation; the cast there would change
        // the value of the others.
        bool fits_32;
    } cases[] = {
        {-2147483647ll - 1, 10, "-2147483648", true},
        {-2147483647ll - 1, 16, "-80000000", true},
        {-2147483647ll - 1, 2, "-10000000000000000000000000000000", true},
        {2147483647, 10, "2147483647", true},
        {-1, 10, "-1", true},
        {0, 10, "0", true},
        {-9223372036854775807ll - 1, 10, "-9223372036854775808", false},
        {-9223372036854775807ll - 1, 8, "-1000000000000000000000", false},
        {9223372036854775807ll, 36, "1y2p0ij32e8e7", false},
        {4294967296ll, 10, "4294967296", false},
        {-4294967296ll, 16, "-100000000", false},
    };
    for (const auto &c : cases) {
        // The smallest values matter most here: the magnitude of -2147483648 does not fit in int,
        // nor that of the 64-bit minimum in long long, so the writer must form it without a signed
        // negation.
        EXPECT_EQ(signed_text<long long>(c.value, c.radix), c.text) << c.value;
        if (c.fits_32) {
            EXPECT_EQ(signed_text<int>(static_cast<int>(c.value), c.radix), c.text) << c.value;
        }
    }
}

// The minimum pads with zeros and never shortens: 5 with a minimum of 3 gives 005, while eight
// digits with a minimum of 4 stay whole. A minimum of 0 matters for the value 0 alone, which then
// has no digits.
TEST(DigitWriter, MinimumDigits) {
    EXPECT_EQ(unsigned_text<std::uint32_t>(0, 10, kLowerDigits, 0), "");  // as "%.0u" of 0
    EXPECT_EQ(unsigned_text<std::uint64_t>(0, 16, kLowerDigits, 0), "");
    EXPECT_EQ(unsigned_text<std::uint32_t>(7, 10, kLowerDigits, 0), "7");
    EXPECT_EQ(unsigned_text<std::uint32_t>(5, 10, kLowerDigits, 3), "005");
    EXPECT_EQ(unsigned_text<std::uint32_t>(0xABCD, 16, kUpperDigits, 8), "0000ABCD");
    EXPECT_EQ(unsigned_text<std::uint32_t>(0xABCDEF12, 16, kUpperDigits, 4), "ABCDEF12");
    // 4294967296 has ten digits, so a minimum of 12 adds two zeros and one of 11 adds a single
    // zero.
    EXPECT_EQ(unsigned_text<std::uint64_t>(4294967296ull, 10, kLowerDigits, 12), "004294967296");
    EXPECT_EQ(unsigned_text<std::uint64_t>(4294967296ull, 10, kLowerDigits, 11), "04294967296");
    // 2^40 has 41 binary digits, so a minimum of 45 adds four zeros.
    EXPECT_EQ(unsigned_text<std::uint64_t>(1ull << 40, 2, kLowerDigits, 45), "00001" + std::string(40, '0'));
    // More zeros than the writer's own buffer holds.
    EXPECT_EQ(unsigned_text<std::uint32_t>(42, 10, kLowerDigits, 100), std::string(98, '0') + "42");
    EXPECT_EQ(signed_text<int>(-42, 10), "-42");
    char buf[kDigitTextMax];
    // The sign is not counted in the minimum: four digits and the minus make 5 characters.
    EXPECT_EQ(vrx::write_signed(buf, -42, 10, kLowerDigits, 4), 5u);
    EXPECT_STREQ(buf, "-0042");
}

TEST(DigitWriter, BackwardLeavesTheBufferBeforeTheDigitsAlone) {
    char buf[kDigitTextMax];
    // The filler makes a write in front of the first digit visible.
    std::fill(buf, buf + sizeof buf, '#');
    char *end = buf + sizeof buf;
    char *first = vrx::write_digits_backward(end, 1234u, 10);
    EXPECT_EQ(std::string(first, end), "1234");
    EXPECT_EQ(first[-1], '#');
    // Radix 2 gives the longest text, 64 digits for the largest 64-bit value; it overwrites the
    // four digits left by the call above.
    first = vrx::write_digits_backward(end, ~0ull, 2);
    EXPECT_EQ(end - first, 64);
    EXPECT_EQ(first[-1], '#');
}

// Generated values against the host C library: printf for radixes 8, 10
// and 16, strtoull (which reads any radix) for the others; the text must
// also be canonical (no leading zero).
TEST(DigitWriter, AgreesWithTheHostOnGeneratedValues) {
    string_test::Lcg g(77);
    for (int round = 0; round < 20000; ++round) {
        std::uint64_t v = (static_cast<std::uint64_t>(g.next()) << 40) ^ (static_cast<std::uint64_t>(g.next()) << 16) ^ g.next();
        // The shift of 0 to 63 bits spreads the values over all lengths, where unshifted ones
        // would nearly all be long. It must stay below 64, as a shift by the full width is
        // undefined.
        v >>= g.next() % 64;
        // The low half feeds the 32-bit instantiations.
        std::uint32_t w = static_cast<std::uint32_t>(v);
        char host[80];
        std::snprintf(host, sizeof host, "%" PRIu64, v);
        ASSERT_EQ(unsigned_text(v, 10), host);
        std::snprintf(host, sizeof host, "%" PRIX64, v);
        ASSERT_EQ(unsigned_text(v, 16, kUpperDigits), host);
        std::snprintf(host, sizeof host, "%" PRIo32, w);
        ASSERT_EQ(unsigned_text(w, 8), host);
        std::snprintf(host, sizeof host, "%" PRId32, static_cast<std::int32_t>(w));
        ASSERT_EQ(signed_text(static_cast<std::int32_t>(w), 10), host);
        // The remainder 0 to 34 gives radixes 2 to 36, the range strtoull accepts besides 0.
        unsigned radix = 2 + g.next() % 35;
        std::string text = unsigned_text(v, radix);
        // strtoull skips leading zeros, so reading the text back would not reveal them.
        ASSERT_TRUE(text == "0" || text[0] != '0') << text;
        ASSERT_EQ(std::strtoull(text.c_str(), nullptr, static_cast<int>(radix)), v) << text << " radix " << radix;
        text = unsigned_text(w, radix);
        ASSERT_EQ(std::strtoull(text.c_str(), nullptr, static_cast<int>(radix)), w) << text << " radix " << radix;
    }
}

}  // namespace
