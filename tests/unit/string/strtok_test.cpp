// strtok, wcstok and _wcstok_xpg: one token position per thread.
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

TEST(Tokens, StrtokAndWideTokensShareOnePositionPerThread) {
    char s[] = "  one, two";
    EXPECT_STREQ(vrx::strtok(s, " ,"), "one");
    EXPECT_STREQ(vrx::strtok(nullptr, " ,"), "two");
    EXPECT_EQ(vrx::strtok(nullptr, " ,"), nullptr);
    EXPECT_EQ(vrx::strtok(nullptr, " ,"), nullptr);

    char bytes[] = "a b c";
    char16_t wide[] = u"x y z";
    EXPECT_STREQ(vrx::strtok(bytes, " "), "a");
    EXPECT_EQ(vrx::_wcstok_xpg(wide, u" "), wide);
    // The byte call continues in the wide string (its position was set last).
    char *next = vrx::strtok(nullptr, " ");
    EXPECT_EQ(reinterpret_cast<char16_t *>(next), wide + 2);

    char mine[] = "p q";
    char theirs[] = "r s";
    EXPECT_STREQ(vrx::strtok(mine, " "), "p");
    std::thread other([&] {
        EXPECT_STREQ(vrx::strtok(theirs, " "), "r");
        EXPECT_STREQ(vrx::strtok(nullptr, " "), "s");
    });
    other.join();
    EXPECT_STREQ(vrx::strtok(nullptr, " "), "q");
}

}  // namespace
