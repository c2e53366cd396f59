// _tzname: both names are one blank name before a time zone is set, and
// start-up puts them back.
#include <gtest/gtest.h>

#include <string>

#include "time/time_zone.h"
#include "test_runtime.h"

namespace {

TEST(Tzname, StartsAtTheBlankName) {
    vrx_test::RuntimeUp up;
    char *(&names)[2] = *vrx::xdata::_tzname;
    EXPECT_EQ(names[0], vrx::tz_blank_name);
    EXPECT_EQ(names[1], vrx::tz_blank_name);
    EXPECT_EQ(std::string(vrx::tz_blank_name), "   ");
}

TEST(Tzname, ResetPointsBothNamesAtTheBlankName) {
    vrx_test::RuntimeUp up;
    char *(&names)[2] = *vrx::xdata::_tzname;
    char *saved[2] = {names[0], names[1]};
    char est[] = "EST";
    char edt[] = "EDT";
    names[0] = est;
    names[1] = edt;
    vrx::tzname_reset();
    EXPECT_EQ(names[0], vrx::tz_blank_name);
    EXPECT_EQ(names[1], vrx::tz_blank_name);
    names[0] = saved[0];
    names[1] = saved[1];
}

}  // namespace
