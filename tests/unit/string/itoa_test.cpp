// The _itoa family.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/runtime_data.h"
#include "runtime/thread_data.h"
#include "string/string_functions.h"
#include "string_test_support.h"
#include "strtol_reference.h"

namespace {

// Checks the integer-to-text functions in several radixes, then their handling of a radix outside
// 2 to 36, which must leave an empty string and set errno.
int &err() { return *vrx::_errno(); }

TEST(Itoa, DigitsSignAndRadix) {
    char buf[70];
    // Only radix 10 writes a minus sign; others show the two's complement bits, here 2^32 - 255.
    EXPECT_STREQ(vrx::_itoa(-255, buf, 16), "ffffff01");
    EXPECT_STREQ(vrx::_itoa(-255, buf, 10), "-255");
    EXPECT_STREQ(vrx::_ultoa(0, buf, 2), "0");
    EXPECT_STREQ(vrx::_itoa(-2147483647 - 1, buf, 10), "-2147483648");
    EXPECT_STREQ(vrx::_ltoa(-1, buf, 2), "11111111111111111111111111111111");
    EXPECT_STREQ(vrx::_ultoa(4294967295u, buf, 36), "1z141z3");
    EXPECT_STREQ(vrx::_lltoa(-9223372036854775807ll - 1, buf, 10), "-9223372036854775808");
    EXPECT_STREQ(vrx::_lltoa(-1, buf, 16), "ffffffffffffffff");
    // The longest text: 64 digits and a terminator fit in the 70 bytes.
    EXPECT_STREQ(vrx::_ulltoa(18446744073709551615ull, buf, 2), std::string(64, '1').c_str());
    EXPECT_EQ(vrx::_itoa(5, buf, 10), buf);
}

TEST(Itoa, InvalidRadixGivesEmptyTextAndEdom) {
    for (int radix : {0, 1, -5, 37, 1000}) {
        char buf[70] = "untouched";
        err() = 0;
        EXPECT_EQ(vrx::_itoa(123, buf, radix), buf);
        EXPECT_STREQ(buf, "") << radix;
        EXPECT_EQ(err(), 1);
        // Refilled because the call above already emptied the buffer.
        std::strcpy(buf, "x");
        vrx::_ulltoa(123, buf, radix);
        EXPECT_STREQ(buf, "") << radix;
    }
}

}  // namespace
