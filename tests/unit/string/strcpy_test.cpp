// The string copies: strcpy, strncpy, strcat, strncat and memccpy.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "string/string_functions.h"
#include "string_test_support.h"

namespace {

TEST(StringCopies, ResultsAndPadding) {
    char buf[16];
    std::memset(buf, '#', sizeof buf);
    vrx::strncpy(buf, "ab", 6);
    EXPECT_EQ(0, std::memcmp(buf, "ab\0\0\0\0##", 8));
    vrx::strncpy(buf, "abcdefgh", 3);  // no terminator when the count runs out
    EXPECT_EQ(0, std::memcmp(buf, "abc\0\0\0##", 8));
    std::strcpy(buf, "ab");
    vrx::strncat(buf, "cdef", 2);
    EXPECT_STREQ(buf, "abcd");
    vrx::strcat(buf, "xyz");
    EXPECT_STREQ(buf, "abcdxyz");
    std::strcpy(buf, "abcdef");
    EXPECT_EQ(vrx::strnset(buf, '-', 3), buf);
    EXPECT_STREQ(buf, "---def");
    vrx::strnset(buf, '+', 100);  // stops at the terminator
    EXPECT_STREQ(buf, "++++++");
    char d[8] = {};
    EXPECT_EQ(vrx::memccpy(d, "hello", 'l', 5), d + 3);
    EXPECT_EQ(0, std::memcmp(d, "hel\0", 4));
    EXPECT_EQ(vrx::memccpy(d, "hello", 'z', 5), nullptr);
    EXPECT_EQ(vrx::memccpy(d, "hello", 'o', 4), nullptr);  // 'o' is the fifth byte
}

}  // namespace
