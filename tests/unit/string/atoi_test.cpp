// atoi, atol and atoll.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/runtime_data.h"
#include "runtime/thread_data.h"
#include "string/string_functions.h"
#include "string_test_support.h"
#include "strtol_reference.h"

namespace {

// Checks that the decimal conversions skip leading blanks, stop at the first character that is no
// digit, wrap on overflow and leave errno at zero.
int &err() { return *vrx::_errno(); }

TEST(Atoi, WrapsWithoutError) {
    err() = 0;
    // 99999999999 less 23 times 2^32 leaves 1215752191.
    EXPECT_EQ(vrx::atoi("99999999999"), static_cast<int>(99999999999ull & 0xffffffffu));
    EXPECT_EQ(vrx::atol("  -42x"), -42);
    EXPECT_EQ(vrx::atoll("-9223372036854775808"), -9223372036854775807ll - 1);
    EXPECT_EQ(vrx::atoll("18446744073709551617"), 1);
    EXPECT_EQ(vrx::atoi("0x10"), 0);
    EXPECT_EQ(err(), 0);
}

}  // namespace
