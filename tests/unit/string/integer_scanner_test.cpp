// The integer scanner on its own: sign, radix prefixes, the field width the
// scanf engines give it, overflow in 32 and 64 bits and the saturating
// finish; the strtol rules around it are tested with strtol.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "string/digit_writer.h"
#include "string/integer_scanner.h"
#include "string_test_support.h"

namespace {

using vrx::ByteText;
using vrx::WideText;

constexpr std::size_t kNoWidth = ~std::size_t{0};

TEST(IntegerScanner, SignPrefixAndWidth) {
    struct {
        const char *text;
        int radix;
        std::size_t width;
        std::uint32_t magnitude;
        std::size_t length;
        bool negative;
    } cases[] = {
        {"0x1A", 0, kNoWidth, 26, 4, false},
        {"0X1a", 16, kNoWidth, 26, 4, false},
        {"0x1A", 0, 3, 1, 3, false},
        {"0x1A", 0, 2, 0, 1, false},  // the prefix needs a digit inside the field
        {"0x1A", 16, 2, 0, 1, false},
        {"0xg", 0, kNoWidth, 0, 1, false},
        {"017", 0, kNoWidth, 15, 3, false},
        {"09", 0, kNoWidth, 0, 1, false},
        {"-12", 10, kNoWidth, 12, 3, true},
        {"+12", 10, 2, 1, 2, false},
        {"+12", 10, 1, 0, 0, false},  // a sign with no room for digits
        {"-", 10, kNoWidth, 0, 0, true},
        {" 5", 10, kNoWidth, 0, 0, false},  // white space is the caller's
        {"12345", 10, 3, 123, 3, false},
        {"12345", 10, 0, 0, 0, false},
        {"zZ", 36, kNoWidth, 35 * 36 + 35, 2, false},
        {"777", 8, kNoWidth, 511, 3, false},
        {"778", 8, kNoWidth, 63, 2, false},
        {"101", 2, kNoWidth, 5, 3, false},
    };
    for (const auto &c : cases) {
        auto r = vrx::scan_integer<ByteText, std::uint32_t>(c.text, c.radix, c.width);
        EXPECT_EQ(r.magnitude, c.magnitude) << c.text << " width " << c.width;
        EXPECT_EQ(r.length, c.length) << c.text << " width " << c.width;
        EXPECT_EQ(r.negative, c.negative) << c.text;
        EXPECT_FALSE(r.overflow) << c.text;
    }
}

TEST(IntegerScanner, OverflowAndSaturation) {
    bool range = false;
    auto r32 = vrx::scan_integer<ByteText, std::uint32_t>("4294967296", 10);
    EXPECT_TRUE(r32.overflow);
    EXPECT_EQ(r32.length, 10u);  // every digit is taken
    EXPECT_EQ(vrx::finish_unsigned(r32, range), 0xFFFFFFFFu);
    EXPECT_TRUE(range);
    EXPECT_EQ(vrx::finish_signed<std::int32_t>(r32, range), 2147483647);
    EXPECT_TRUE(range);

    auto r = vrx::scan_integer<ByteText, std::uint32_t>("4294967295", 10);
    EXPECT_EQ(vrx::finish_unsigned(r, range), 0xFFFFFFFFu);
    EXPECT_FALSE(range);
    r = vrx::scan_integer<ByteText, std::uint32_t>("-2147483648", 10);
    EXPECT_EQ(vrx::finish_signed<std::int32_t>(r, range), -2147483647 - 1);
    EXPECT_FALSE(range);
    r = vrx::scan_integer<ByteText, std::uint32_t>("-2147483649", 10);
    EXPECT_EQ(vrx::finish_signed<std::int32_t>(r, range), -2147483647 - 1);
    EXPECT_TRUE(range);
    r = vrx::scan_integer<ByteText, std::uint32_t>("2147483648", 10);
    EXPECT_EQ(vrx::finish_signed<std::int32_t>(r, range), 2147483647);
    EXPECT_TRUE(range);
    r = vrx::scan_integer<ByteText, std::uint32_t>("-1", 10);
    EXPECT_EQ(vrx::finish_unsigned(r, range), 0xFFFFFFFFu);
    EXPECT_FALSE(range);

    auto r64 = vrx::scan_integer<ByteText, std::uint64_t>("4294967296", 10);
    EXPECT_FALSE(r64.overflow);
    EXPECT_EQ(r64.magnitude, 4294967296ull);
    r64 = vrx::scan_integer<ByteText, std::uint64_t>("-9223372036854775808", 10);
    EXPECT_EQ(vrx::finish_signed<std::int64_t>(r64, range), -9223372036854775807ll - 1);
    EXPECT_FALSE(range);
    r64 = vrx::scan_integer<ByteText, std::uint64_t>("9223372036854775808", 10);
    EXPECT_EQ(vrx::finish_signed<std::int64_t>(r64, range), 9223372036854775807ll);
    EXPECT_TRUE(range);
    r64 = vrx::scan_integer<ByteText, std::uint64_t>("0x10000000000000000", 0);
    EXPECT_TRUE(r64.overflow);
    EXPECT_EQ(r64.length, 19u);
    EXPECT_EQ(vrx::finish_unsigned(r64, range), ~0ull);
    EXPECT_TRUE(range);
    // A 64-bit value scanned as 32 bits saturates, as scanf's plain forms do.
    r = vrx::scan_integer<ByteText, std::uint32_t>("-99999999999", 10);
    EXPECT_EQ(vrx::finish_signed<std::int32_t>(r, range), -2147483647 - 1);
    EXPECT_TRUE(range);
}

// Every radix: the largest values (written by the digit writer, whose texts
// are checked against independent ones) read back in both letter cases,
// and one more overflows.
TEST(IntegerScanner, LargestValuesInEveryRadix) {
    for (unsigned radix = 2; radix <= 36; ++radix) {
        for (const char *alphabet : {vrx::kLowerDigits, vrx::kUpperDigits}) {
            char text[vrx::kDigitTextMax];
            vrx::write_unsigned(text, 0xFFFFFFFFu, radix, alphabet);
            auto r = vrx::scan_integer<ByteText, std::uint32_t>(text, static_cast<int>(radix));
            EXPECT_FALSE(r.overflow) << text;
            EXPECT_EQ(r.magnitude, 0xFFFFFFFFu) << text << " radix " << radix;
            std::size_t n = vrx::write_unsigned(text, ~0ull, radix, alphabet);
            auto r64 = vrx::scan_integer<ByteText, std::uint64_t>(text, static_cast<int>(radix));
            EXPECT_FALSE(r64.overflow) << text;
            EXPECT_EQ(r64.magnitude, ~0ull) << text << " radix " << radix;
            EXPECT_EQ(r64.length, n);
            // One more than the largest value: the same text with a digit
            // appended (times the radix, plus one) overflows.
            std::string more = std::string(text) + "1";
            EXPECT_TRUE((vrx::scan_integer<ByteText, std::uint64_t>(more.c_str(), static_cast<int>(radix)).overflow));
        }
    }
}

TEST(IntegerScanner, WideText) {
    auto r = vrx::scan_integer<WideText, std::uint32_t>(u"-0x7fffFFFF", 0);
    EXPECT_EQ(r.magnitude, 0x7FFFFFFFu);
    EXPECT_EQ(r.length, 11u);
    EXPECT_TRUE(r.negative);
    r = vrx::scan_integer<WideText, std::uint32_t>(u"12\x0661", 10, kNoWidth);
    EXPECT_EQ(r.magnitude, 12u);
    EXPECT_EQ(r.length, 2u);
    r = vrx::scan_integer<WideText, std::uint32_t>(u"9999", 10, 2);
    EXPECT_EQ(r.magnitude, 99u);
}

}  // namespace
