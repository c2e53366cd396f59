// The in-place editing functions: strlwr, strupr, strrev, strset, strnset
// and _swab.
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

// Runs the editing functions on writable arrays and checks the text and, for some, the returned
// pointer. The first three calls share one string, so each starts from the result of the one
// before.
TEST(Editing, InPlaceFunctions) {
    char s[] = "Hello, World 123";
    EXPECT_EQ(vrx::strlwr(s), s);
    EXPECT_STREQ(s, "hello, world 123");
    EXPECT_EQ(vrx::strupr(s), s);
    EXPECT_STREQ(s, "HELLO, WORLD 123");
    EXPECT_EQ(vrx::strrev(s), s);
    EXPECT_STREQ(s, "321 DLROW ,OLLEH");
    char one[] = "x", none[] = "", even[] = "ab";
    EXPECT_STREQ(vrx::strrev(one), "x");
    EXPECT_STREQ(vrx::strrev(none), "");
    EXPECT_STREQ(vrx::strrev(even), "ba");
    char t[] = "abcdef";
    EXPECT_STREQ(vrx::strset(t, '#'), "######");

    char src[] = "ABCDEFG", dst[8];
    std::memset(dst, '*', sizeof dst);
    // Five bytes hold two whole pairs, swapped to BADC; the fifth position receives a zero and the
    // rest stays untouched.
    vrx::_swab(src, dst, 5);
    EXPECT_EQ(0, std::memcmp(dst, "BADC\0***", 8));
    std::memset(dst, '*', sizeof dst);
    // A zero or negative count writes nothing.
    vrx::_swab(src, dst, 0);
    vrx::_swab(src, dst, -3);
    EXPECT_EQ(0, std::memcmp(dst, "********", 8));
    vrx::_swab(src, dst, 6);
    EXPECT_EQ(0, std::memcmp(dst, "BADCFE**", 8));
}

}  // namespace
