// div, ldiv, lldiv and the abs family.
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

// Checks that division truncates toward zero and that the remainder takes the sign of the
// dividend, as -7 / 2 gives -3 and -1. The same pairs run through all three widths, and the abs
// checks include minimum values, which come back unchanged.
TEST(Arithmetic, TruncatingDivisionAndAbs) {
    struct {
        int a, b, q, r;
    } cases[] = {{7, 2, 3, 1}, {-7, 2, -3, -1}, {7, -2, -3, 1}, {-7, -2, 3, -1}, {0, 5, 0, 0}};
    for (const auto &c : cases) {
        vrx::div_t d = vrx::div(c.a, c.b);
        EXPECT_EQ(d.quot, c.q);
        EXPECT_EQ(d.rem, c.r);
        vrx::ldiv_t l = vrx::ldiv(c.a, c.b);
        EXPECT_EQ(l.quot, c.q);
        EXPECT_EQ(l.rem, c.r);
        // The factor turns 7 into 70000000000, which needs more than 32 bits.
        vrx::lldiv_t ll = vrx::lldiv(c.a * 10000000000ll, c.b);
        EXPECT_EQ(ll.quot, c.a * 10000000000ll / c.b);
        EXPECT_EQ(ll.rem, c.a * 10000000000ll % c.b);
    }
    EXPECT_EQ(vrx::abs(-2147483647 - 1), -2147483647 - 1);
    EXPECT_EQ(vrx::abs(-5), 5);
    EXPECT_EQ(vrx::labs(-5), 5);
    EXPECT_EQ(vrx::llabs(-9223372036854775807ll - 1), -9223372036854775807ll - 1);
    EXPECT_EQ(vrx::llabs(-3000000000ll), 3000000000ll);
}

}  // namespace
