// The conversions read the current locale's decimal point, thousands
// separator and grouping at each call: here a numeric category with ','
// for the point, '.' between groups of three and a first group of two.
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

#include "format/format_locale.h"
#include "format/numeric.h"
#include "format/stdio_format.h"
#include "test_runtime.h"

namespace {

const vrx_test::RuntimeUp runtime_up;

const vrx::fmt::NumericItems comma_items = {",", ".", "\x02\x03"};
const vrx::fmt::NumericItems *comma_source() { return &comma_items; }

class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override { vrx::fmt::numeric_items_source = comma_source; }
    void TearDown() override { vrx::fmt::numeric_items_source = nullptr; }
};

std::string format(const char *f, ...) {
    char buffer[256];
    va_list args;
    va_start(args, f);
    vrx::vsnprintf(buffer, sizeof buffer, f, args);
    va_end(args);
    return buffer;
}

TEST_F(CommaLocale, TextToNumber) {
    char *end = nullptr;
    const char *text = "1,5x";
    EXPECT_EQ(vrx::strtod(text, &end), 1.5);
    EXPECT_EQ(end, text + 3);
    text = "1.5";
    EXPECT_EQ(vrx::strtod(text, &end), 1.0);
    EXPECT_EQ(end, text + 1);
    EXPECT_EQ(vrx::wcstod(u"2,25", nullptr), 2.25);
    double d = 0;
    EXPECT_EQ(vrx::sscanf("3,75", "%lf", &d), 1);
    EXPECT_EQ(d, 3.75);
}

TEST_F(CommaLocale, Output) {
    EXPECT_EQ(format("%.2f|%e|%g", 1.5, 2.5, 0.25), "1,50|2,500000e+00|0,25");
    EXPECT_EQ(format("%'d|%'u|%'d", 1234567, 99u, -1234), "12.345.67|99|-12.34");
    EXPECT_EQ(format("%'.1f|%'g", 1234567.3, 1234567.0), "12.345.67,3|1,23457e+06");
    // The zeros of the width are not grouped; the separators count in it.
    EXPECT_EQ(format("%'012d|%'-10d|", 1234567, 1234), "00012.345.67|12.34     |");
    EXPECT_EQ(format("%d|%.1f", 1234567, 1234567.3), "1234567|1234567,3");
    char b[32];
    EXPECT_STREQ(vrx::_gcvt(1.5, 3, b), "1,5");
}

TEST(CLocale, NoGroupingAndAPoint) {
    EXPECT_EQ(format("%'d|%.1f", 1234567, 0.5), "1234567|0.5");
}

}  // namespace
