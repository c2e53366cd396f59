// The wcstol family.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/runtime_data.h"
#include "runtime/thread_data.h"
#include "string/string_functions.h"
#include "string_test_support.h"
#include "strtol_reference.h"

namespace {

int &err() { return *vrx::_errno(); }

TEST(Strtol, WideForms) {
    err() = 0;
    char16_t *end;
    const char16_t *t = u" \t-0x1G";
    // The end pointer counts 16-bit units: the G at index 6 is no hexadecimal digit and stops the
    // scan.
    EXPECT_EQ(vrx::wcstol(t, &end, 0), -1);
    EXPECT_EQ(end, t + 6);
    EXPECT_EQ(vrx::wcstoul(u"-1", nullptr, 10), 4294967295ul);
    // The magnitude is 2^63 + 1, one past the limit, so the result is the minimum with errno 2.
    EXPECT_EQ(vrx::wcstoll(u"-9223372036854775809", nullptr, 10), -9223372036854775807ll - 1);
    EXPECT_EQ(err(), 2);
    err() = 0;
    // 7 * 64 + 7 * 8 + 7 = 511.
    EXPECT_EQ(vrx::wcstoull(u"777", &end, 8), 511u);
    EXPECT_EQ(vrx::wcstol(u"12", &end, 40), 0);
    EXPECT_EQ(err(), 1);
    EXPECT_EQ(vrx::wcstol(u"\x0661", &end, 10), 0);  // not a digit of the C locale
}

}  // namespace
