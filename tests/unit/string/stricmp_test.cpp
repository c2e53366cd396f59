// stricmp, strcmpi, strnicmp, memicmp and wcsnicmp: single-byte results and
// the character walk under a double-byte code page.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "heap/heap.h"
#include "runtime/runtime_data.h"
#include "runtime/thread_data.h"
#include "nls/char_tables.h"
#include "string/string_functions.h"
#include "string_test_support.h"

namespace {

TEST(CaseInsensitive, SingleByteResults) {
    EXPECT_EQ(vrx::stricmp("a", "A"), 0);
    EXPECT_LT(vrx::stricmp("[", "A"), 0);  // both sides compared as lower case
    EXPECT_EQ(vrx::stricmp("[", "A"), '[' - 'a');
    EXPECT_EQ(vrx::strcmpi("ABC", "abd"), 'c' - 'd');
    EXPECT_EQ(vrx::strnicmp("ABCx", "abcY", 3), 0);
    EXPECT_EQ(vrx::strnicmp("ABCx", "abcY", 4), 'x' - 'y');
    EXPECT_EQ(vrx::strnicmp("ab", "AB", 10), 0);
    EXPECT_EQ(vrx::memicmp("a\0B", "A\0b", 3), 0);
    EXPECT_EQ(vrx::memicmp("a\0B", "A\0c", 3), 'b' - 'c');
    EXPECT_EQ(vrx::stricmp("ab", "abc"), -'c');
    EXPECT_EQ(vrx::stricmp("\xe4", "\xc4"), 0xe4 - 0xc4);  // the C locale maps only ASCII letters
    EXPECT_EQ(vrx::wcsnicmp(u"HeLLo", u"hello", 5), 0);
    EXPECT_EQ(vrx::wcsnicmp(u"abc", u"ABD", 3), 'c' - 'd');
}

// A double-byte code page: lead bytes 0x81 to 0x9f, MB_CUR_MAX 2.
class DoubleByte : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ranges_ = vrx::runtime_globals.lead_bytes;
        saved_max_ = vrx::string_locale.mb_cur_max;
        vrx::runtime_globals.lead_bytes = ranges_;
        vrx::string_locale.mb_cur_max = &two_;
    }
    void TearDown() override {
        vrx::runtime_globals.lead_bytes = saved_ranges_;
        vrx::string_locale.mb_cur_max = saved_max_;
    }
    std::uint8_t ranges_[16] = {0x81, 0x9f, 0, 0};
    const int two_ = 2;
    std::uint8_t *saved_ranges_;
    const int *saved_max_;
};

TEST_F(DoubleByte, WalksByCharacters) {
    // The trail byte 'A' of a double-byte character is not folded to 'a'.
    EXPECT_NE(vrx::stricmp("\x81" "A", "\x81" "a"), 0);
    EXPECT_EQ(vrx::stricmp("\x81" "A", "\x81" "a"), 0x8141 - 0x8161);
    EXPECT_EQ(vrx::strcmpi("\x81" "A", "\x81" "a"), 0);  // strcmpi maps bytes
    EXPECT_EQ(vrx::stricmp("x\x81" "Ay", "X\x81" "AY"), 0);
    EXPECT_EQ(vrx::stricmp("ab", "A"), 'b');  // terminator: difference of the bytes
    EXPECT_EQ(vrx::strnicmp("\x81" "Ab", "\x81" "AB", 3), 0);
    // A count that ends inside a character: the decodings are incomplete and
    // the bytes are compared as they are.
    EXPECT_EQ(vrx::strnicmp("\x81" "A", "\x81" "a", 1), 0);
    EXPECT_EQ(vrx::strnicmp("a\x82", "A\x81", 2), 1);
    // A lead byte before a terminator cannot be decoded: bytes compared.
    EXPECT_EQ(vrx::stricmp("\x81", "\x82"), -1);
}

}  // namespace
