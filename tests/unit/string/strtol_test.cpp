// The strtol family: the edge cases, the errno rules
// (EDOM for an invalid radix, ERANGE with the limiting values) and a
// randomized comparison with a simple reference on random text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/runtime_data.h"
#include "runtime/thread_data.h"
#include "string/string_functions.h"
#include "string_test_support.h"
#include "strtol_reference.h"

namespace {

// Gives the errno slot by reference, so a test can clear it by assignment before a call.
int &err() { return *vrx::_errno(); }

TEST(Strtol, EdgeCases) {
    // In the expected errors, 1 goes with an invalid radix and 2 with a value out of range. An
    // invalid radix or text without digits puts the end pointer back at offset 0, before the
    // blanks. The literal "\x80" "1" is split because the hex escape would otherwise take in the
    // 1.
    struct {
        const char *text;
        int radix;
        long value;
        int end;  // offset of the end pointer
        int error;
    } cases[] = {
        {"  -0x1g", 0, -1, 6, 0},
        {"0x", 16, 0, 1, 0},
        {"0x", 0, 0, 1, 0},
        {"0xg", 0, 0, 1, 0},
        {"0X1f", 16, 31, 4, 0},
        {"0x1f", 10, 0, 1, 0},
        {"017", 0, 15, 3, 0},
        {"0", 0, 0, 1, 0},
        {"08", 0, 0, 1, 0},
        {"12", 1, 0, 0, 1},
        {"  12", -1, 0, 0, 1},
        {"12", 37, 0, 0, 1},
        {"zz", 36, 35 * 36 + 35, 2, 0},
        {"ZZ", 36, 35 * 36 + 35, 2, 0},
        {"2147483647", 10, 2147483647, 10, 0},
        {"2147483648", 10, 2147483647, 10, 2},
        {"-2147483648", 10, -2147483647 - 1, 11, 0},
        {"-2147483649", 10, -2147483647 - 1, 11, 2},
        {"99999999999999999999x", 10, 2147483647, 20, 2},
        {"  +", 10, 0, 0, 0},
        {" \t\n-", 10, 0, 0, 0},
        {"\x80" "1", 10, 0, 0, 0},
        {"1\xb9", 10, 1, 1, 0},
        {"+7", 0, 7, 2, 0},
    };
    for (const auto &c : cases) {
        // A successful case expects 0, so an error from the case before must not linger.
        err() = 0;
        char *end = nullptr;
        EXPECT_EQ(vrx::strtol(c.text, &end, c.radix), c.value) << c.text << " radix " << c.radix;
        EXPECT_EQ(end - c.text, c.end) << c.text;
        EXPECT_EQ(err(), c.error) << c.text;
    }
}

TEST(Strtol, UnsignedAnd64BitLimits) {
    err() = 0;
    // A minus sign negates modulo 2^32 without an error: 1 becomes 4294967295. The magnitude
    // 4294967296 below no longer fits and gives the same number as a limit, with errno 2.
    EXPECT_EQ(vrx::strtoul("-1", nullptr, 10), 4294967295ul);
    EXPECT_EQ(vrx::strtoul("4294967295", nullptr, 10), 4294967295ul);
    EXPECT_EQ(err(), 0);
    EXPECT_EQ(vrx::strtoul("-4294967296", nullptr, 10), 4294967295ul);
    EXPECT_EQ(err(), 2);
    err() = 0;
    EXPECT_EQ(vrx::strtoull("-1", nullptr, 0), 18446744073709551615ull);
    // With a minus sign the magnitude may reach 2^63, one more than without.
    EXPECT_EQ(vrx::strtoll("-9223372036854775808", nullptr, 10), -9223372036854775807ll - 1);
    EXPECT_EQ(vrx::strtoll("0x7fffffffffffffff", nullptr, 0), 9223372036854775807ll);
    EXPECT_EQ(err(), 0);
    EXPECT_EQ(vrx::strtoll("9223372036854775808", nullptr, 10), 9223372036854775807ll);
    EXPECT_EQ(err(), 2);
    err() = 0;
    EXPECT_EQ(vrx::strtoull("18446744073709551616", nullptr, 10), 18446744073709551615ull);
    EXPECT_EQ(err(), 2);
    err() = 0;
    char *end;
    const char *t = "  5";
    EXPECT_EQ(vrx::strtoull(t, &end, 1), 0u);
    EXPECT_EQ(end, t);
    EXPECT_EQ(err(), 1);
}

using strtol_reference::reference;
using strtol_reference::Ref;

TEST(StrtolFuzz, AgreesWithTheReferenceOnRandomText) {
    string_test::Lcg g(2024);
    // The extra zeros make prefixes and leading zeros more frequent; sizeof counts the terminator,
    // hence the - 1 below.
    const char alphabet[] = " \t+-0123456789abcdefxyzABCDEFXZ0000";
    for (int round = 0; round < 60000; ++round) {
        std::string s;
        std::size_t len = g.next() % 24;
        for (std::size_t i = 0; i < len; ++i) s += alphabet[g.next() % (sizeof alphabet - 1)];
        int radix = static_cast<int>(g.next() % 38);
        // The draw covers 0 to 37; the two invalid values become 0, which exercises the prefix
        // detection.
        if (radix == 1 || radix == 37) radix = 0;
        // The same text is judged at two widths: ten f's in radix 16 overflow 32 bits but not 64.
        Ref r32 = reference(s, radix, 0xffffffffull);
        Ref r64 = reference(s, radix, ~0ull);
        char *end;
        err() = 0;
        unsigned long u = vrx::strtoul(s.c_str(), &end, radix);
        ASSERT_EQ(static_cast<std::size_t>(end - s.c_str()), r32.end) << s << " radix " << radix;
        if (r32.overflow) {
            ASSERT_EQ(u, 0xfffffffful) << s;
            ASSERT_EQ(err(), 2);
        } else {
            ASSERT_EQ(u, static_cast<unsigned long>(r32.negative ? 0 - r32.value : r32.value)) << s << " " << radix;
            ASSERT_EQ(err(), 0);
        }
        err() = 0;
        long l = vrx::strtol(s.c_str(), &end, radix);
        // strtol is judged from the 32-bit magnitude: 2147483648 is in range only with a minus
        // sign. The expected value is built in long long, where that magnitude can still be
        // negated.
        bool range = r32.overflow || r32.value > 0x7fffffffull + (r32.negative ? 1 : 0);
        ASSERT_EQ(err(), range ? 2 : 0) << s;
        long long want = range ? (r32.negative ? -2147483647ll - 1 : 2147483647ll)
                               : (r32.negative ? -static_cast<long long>(r32.value) : static_cast<long long>(r32.value));
        ASSERT_EQ(l, want) << s << " radix " << radix;
        err() = 0;
        unsigned long long uu = vrx::strtoull(s.c_str(), &end, radix);
        ASSERT_EQ(static_cast<std::size_t>(end - s.c_str()), r64.end) << s;
        // An overflow gives the limit whatever the sign; otherwise a minus sign wraps modulo 2^64.
        ASSERT_EQ(uu, r64.overflow ? ~0ull : (r64.negative ? 0 - r64.value : r64.value)) << s;
        // Integer to text and back.
        char buf[70];
        // The shift fills bits above the low 32. Radix 2 needs up to 64 digits and a terminator,
        // which the 70 bytes hold.
        unsigned long long v = (static_cast<unsigned long long>(g.next()) << 40) ^ g.next();
        int rr = 2 + static_cast<int>(g.next() % 35);
        vrx::_ulltoa(v, buf, rr);
        ASSERT_EQ(vrx::strtoull(buf, nullptr, rr), v) << buf << " radix " << rr;
        // The cast keeps the low 32 bits, so negative numbers come up as well.
        vrx::_itoa(static_cast<int>(v), buf, 10);
        ASSERT_EQ(vrx::strtol(buf, nullptr, 10), static_cast<int>(v)) << buf;
        ASSERT_EQ(vrx::atoi(buf), static_cast<int>(v)) << buf;
    }
}

}  // namespace
