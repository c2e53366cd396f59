// The time functions' view of the current locale's names and formats.
#include <gtest/gtest.h>

#include <string>

#include "locale_test_environment.h"
#include "nls/time_items.h"

namespace {

class TimeItems : public LocaleTest {
protected:
    // The base class installs this environment in SetUp, before its setlocale call, so that fr_FR
    // can be found in the build directory's locale folder.
    TimeItems() : LocaleTest({std::string("LOCPATH=") + VRX_TEST_BINARY_DIR + "/locale"}) {}
};

TEST_F(TimeItems, FollowTheCurrentLocale) {
    // Indexes start at 0, with Sunday and January first.
    EXPECT_STREQ(vrx::locale_day_name(0, true), "Sun");
    EXPECT_STREQ(vrx::locale_day_name(6, false), "Saturday");
    EXPECT_STREQ(vrx::locale_month_name(0, true), "Jan");
    EXPECT_STREQ(vrx::locale_month_name(11, false), "December");
    EXPECT_STREQ(vrx::locale_am_pm(true), "PM");
    EXPECT_STREQ(vrx::locale_time_format(vrx::TimeFormat::kDateTime), "%a %b %d %H:%M:%S %Y");
    EXPECT_STREQ(vrx::locale_time_format(vrx::TimeFormat::kTime12), "%I:%M:%S %p");
    EXPECT_EQ(vrx::current_time_zone_object()->minutes_west, 0);

    // Category 4 alone changes; the C names checked above must not be kept from before the call.
    ASSERT_STREQ(vrx::setlocale(4, "fr_FR"), "fr_FR");
    EXPECT_STREQ(vrx::locale_day_name(1, false), "lundi");
    EXPECT_STREQ(vrx::locale_month_name(1, true), "f\x82vr.");  // U+00E9 is 0x82 in 850
    EXPECT_STREQ(vrx::locale_time_format(vrx::TimeFormat::kDate), "%d/%m/%Y");
    // Both ways to the abbreviated Sunday must agree for French too.
    EXPECT_STREQ(vrx::locale_day_name(0, true), vrx::nl_langinfo(8));
}

}  // namespace
