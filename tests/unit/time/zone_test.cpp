// Time zones: _tzset's reading of TZ, localtime and mktime against the host
// under equivalent POSIX rules, and the hours around the daylight changes.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "runtime/runtime_data.h"
#include "time/calendar.h"
#include "time_test_support.h"

namespace {

using vrx::Tm;
using vrx_test::fields;
using vrx_test::TimeZoneTest;

class Zone : public TimeZoneTest {};

const char *name(int i) { return (*vrx::xdata::_tzname)[i]; }

TEST_F(Zone, TzsetReadsTheLibrarysFormat) {
    vrx::tzset_from_text("EST5EDT,4,1,0,7200,10,-1,0,7200,3600");
    EXPECT_EQ(vrx::current_time_zone(), &vrx::tzset_time_zone);
    EXPECT_EQ(*vrx::xdata::_timezone, 18000);
    EXPECT_EQ(*vrx::xdata::_daylight, 1);
    EXPECT_STREQ(name(0), "EST");
    EXPECT_STREQ(name(1), "EDT");
    const vrx::TimeZoneObject &z = vrx::tzset_time_zone;
    EXPECT_EQ(z.offset_minutes, 300);
    EXPECT_EQ(z.start_month, 4);
    EXPECT_EQ(z.start_week, 1);
    EXPECT_EQ(z.start_day, 0);
    EXPECT_EQ(z.start_time, 7200);
    EXPECT_EQ(z.end_month, 10);
    EXPECT_EQ(z.end_week, -1);
    EXPECT_EQ(z.end_day, 0);
    EXPECT_EQ(z.end_time, 7200);
    EXPECT_EQ(z.shift, 3600);
    EXPECT_STREQ(z.utc_name, "UTC");
}

TEST_F(Zone, TzsetCases) {
    struct Case {
        const char *tz;
        long timezone;
        int daylight;
        const char *standard;
        const char *daylight_name;
        int offset_minutes;
    } cases[] = {
        {nullptr, 0, 1, "   ", "   ", 0},
        {"", 0, 1, "   ", "   ", 0},
        {"ESTX", 0, 1, "EST", "X", 0},
        {"GMT", 0, 0, "GMT", "", 0},
        {"EST5", 18000, 0, "EST", "", 300},
        {"CET-1CES", -3600, 1, "CET", "CES", -60},
        {"IST-5:30", -19800, 0, "IST", "", -330},
        {"XYZ+3:00:40", 10840, 0, "XYZ", "", 181},
        {"XYZ3:00:29", 10829, 0, "XYZ", "", 180},
        {"XYZ--2", 7200, 0, "XYZ", "", 120},
        {"ABC5DEFGHI", 18000, 1, "ABC", "DEF", 300},
        {"ABC5DE", 18000, 1, "ABC", "DE", 300},
    };
    for (const Case &c : cases) {
        vrx::tzset_from_text(c.tz);
        std::string what = c.tz == nullptr ? "unset" : c.tz;
        EXPECT_EQ(*vrx::xdata::_timezone, c.timezone) << what;
        EXPECT_EQ(*vrx::xdata::_daylight, c.daylight) << what;
        EXPECT_STREQ(name(0), c.standard) << what;
        EXPECT_STREQ(name(1), c.daylight_name) << what;
        EXPECT_STREQ(vrx::tzset_time_zone.standard_name, c.standard) << what;
        EXPECT_EQ(vrx::tzset_time_zone.offset_minutes, c.offset_minutes) << what;
    }
    // Fewer than three characters change nothing.
    vrx::tzset_from_text("PST8");
    vrx::tzset_from_text("AB");
    EXPECT_STREQ(name(0), "PST");
    EXPECT_EQ(*vrx::xdata::_timezone, 28800);
}

// The rule is stored only when all nine numbers are there and valid.
TEST_F(Zone, TzsetKeepsTheRuleUnlessAllNineAreValid) {
    vrx::tzset_from_text("EST5EDT,4,1,0,7200,10,-1,0,7200,3600");
    const char *bad[] = {
        "EST5EDT,4,1,0,7200,10,-1,0,7200",          // eight
        "EST5EDT,13,1,0,7200,10,-1,0,7200,3600",    // month 13
        "EST5EDT,4,5,0,7200,10,-1,0,7200,3600",     // week 5
        "EST5EDT,4,0,0,7200,10,-1,0,7200,3600",     // day 0 with week 0
        "EST5EDT,4,1,7,7200,10,-1,0,7200,3600",     // day 7 with a week
        "EST5EDT,4,1,0,7200,10,-1,0,7200,3600,1",   // ten
        "EST5EDT,4,1,0,7200,10,-1,0,7200,3600x",    // text after the shift
        "EST5EDT,4,1,0,-1,10,-1,0,7200,3600",       // time before midnight
        "EST5EDT,4,1,0,7200,10,-1,0,7200,-3600",    // negative shift
        "EST5EDT,4,,0,7200,10,-1,0,7200,3600",      // a number missing
    };
    for (const char *tz : bad) {
        vrx::tzset_from_text(tz);
        EXPECT_EQ(vrx::tzset_time_zone.start_month, 4) << tz;
        EXPECT_EQ(vrx::tzset_time_zone.end_week, -1) << tz;
        EXPECT_EQ(vrx::tzset_time_zone.shift, 3600) << tz;
    }
    vrx::tzset_from_text("AAA0BBB, 3, -2, 6, 3600, +11, 2, 1, 0, 1800");
    const vrx::TimeZoneObject &z = vrx::tzset_time_zone;
    EXPECT_EQ(z.start_month, 3);
    EXPECT_EQ(z.start_week, -2);
    EXPECT_EQ(z.start_day, 6);
    EXPECT_EQ(z.end_month, 11);
    EXPECT_EQ(z.shift, 1800);
}

TEST_F(Zone, WithoutADaylightNameLocaltimeSaysUnknown) {
    vrx::tzset_from_text("PST8");
    vrx::time_t t = 15 * 86400;
    Tm *tm = vrx::localtime(&t);
    ASSERT_NE(tm, nullptr);
    EXPECT_EQ(tm->tm_isdst, -1);
    EXPECT_EQ(fields(*tm), "1970-1-15 16:0:0 wday 4 yday 14");
    // A daylight name without a rule (months 0) has no daylight time.
    vrx::tzset_time_zone.start_month = vrx::tzset_time_zone.end_month = 0;
    vrx::tzset_from_text("PST8PDT");
    tm = vrx::localtime(&t);
    ASSERT_NE(tm, nullptr);
    EXPECT_EQ(tm->tm_isdst, 0);
    vrx::time_t july = 200 * 86400;
    EXPECT_EQ(vrx::localtime(&july)->tm_isdst, 0);
}

// An offset of more than a day in the zone object means "none": the
// runtime block's fallback is used.
TEST_F(Zone, AnOffsetBeyondADayUsesTheFallback) {
    vrx::tzset_from_text("XYZ25");
    EXPECT_EQ(*vrx::xdata::_timezone, 90000);
    long saved = vrx::runtime_globals.tz_fallback_seconds;
    vrx::runtime_globals.tz_fallback_seconds = 7200;
    vrx::time_t t = 86400;
    Tm *tm = vrx::localtime(&t);
    ASSERT_NE(tm, nullptr);
    EXPECT_EQ(tm->tm_hour, 22);
    Tm back = *tm;
    EXPECT_EQ(vrx::mktime(&back), 86400);
    vrx::runtime_globals.tz_fallback_seconds = saved;
}

struct RulePair {
    const char *library;
    const char *host;
};
const RulePair kRules[] = {
    {"EST5EDT,4,1,0,7200,10,-1,0,7200,3600", "EST5EDT,M4.1.0/2,M10.5.0/2"},
    // Southern hemisphere: daylight time over the new year.
    {"AES-10AED,10,1,0,7200,4,1,0,10800,3600", "AEST-10AEDT,M10.1.0/2,M4.1.0/3"},
    // Fixed days of the month, a half-hour shift and a rule west of zero.
    {"LHS-10LHD,10,0,5,7200,4,0,6,7200,1800", "LHST-10LHDT-10:30,J278/2,J96/2"},
};

// The library's localtime against the host's under the same rule, every
// day of 1970-2037 and every 10 minutes of the days of change.  The listed
// difference: the library marks the first hour of daylight time with
// tm_isdst 1 and the repeated hour after it with 3 (standard time), where
// the host says 1 and 0.
TEST_F(Zone, LocaltimeMatchesTheHost) {
    for (const RulePair &rule : kRules) {
        zones(rule.library, rule.host);
        int mismatches = 0;
        auto check = [&](long t) {
            vrx::time_t ours_t = t;
            Tm *ours = vrx::localtime(&ours_t);
            std::time_t host_t = t;
            std::tm host{};
            localtime_r(&host_t, &host);
            ASSERT_NE(ours, nullptr);
            int daylight = ours->tm_isdst > 0 && ours->tm_isdst != vrx::kDstRepeatedHour ? 1 : 0;
            if (fields(*ours) != fields(host) || daylight != host.tm_isdst) {
                if (++mismatches < 5)
                    ADD_FAILURE() << rule.library << " " << t << ": " << fields(*ours) << " dst " << ours->tm_isdst
                                  << " host " << fields(host) << " dst " << host.tm_isdst;
            }
            // mktime is its inverse, with the hint localtime gives and with
            // the host's, outside the repeated hour also with "from the rule"
            // (a local time of 1969 is fine while the time is 0 or more).
            if (t < 0) return;
            Tm copy = *ours;
            EXPECT_EQ(vrx::mktime(&copy), t) << rule.library << " " << fields(host);
            EXPECT_EQ(fields(copy), fields(*ours));
            Tm hinted = vrx_test::from_host(host);
            EXPECT_EQ(vrx::mktime(&hinted), t) << rule.library << " host hint " << fields(host);
            if (ours->tm_isdst != vrx::kDstRepeatedHour) {
                Tm rule_hint = *ours;
                rule_hint.tm_isdst = vrx::kDstFromRule;
                EXPECT_EQ(vrx::mktime(&rule_hint), t) << rule.library << " " << fields(host);
                rule_hint = *ours;
                rule_hint.tm_isdst = -1;
                EXPECT_EQ(vrx::mktime(&rule_hint), t) << rule.library << " " << fields(host);
            }
        };
        vrx_test::every_day_1970_to_2037([&](long t) {
            check(t);
            std::time_t day_start = t - t % 86400;
            std::tm morning{}, evening{};
            std::time_t a = day_start, b = day_start + 86399;
            localtime_r(&a, &morning);
            localtime_r(&b, &evening);
            if (morning.tm_isdst != evening.tm_isdst || morning.tm_gmtoff != evening.tm_gmtoff) {
                for (long s = day_start - 86400; s < day_start + 2 * 86400; s += 600)
                    if (s >= 0) check(s);
            }
        });
        EXPECT_EQ(mismatches, 0) << rule.library;
    }
}

// Both ends of daylight time in New York terms (rule of 1987-2006): the
// clock skips 02:00-03:00 on 2021-04-04 and shows 01:00-02:00 twice on
// 2021-10-31.  localtime shows the wall clock, and mktime of what localtime
// gives is the same instant again.
TEST_F(Zone, BothEndsOfDaylightTime) {
    vrx::tzset_from_text("EST5EDT,4,1,0,7200,10,-1,0,7200,3600");
    const long april4 = 1617494400L;   // 2021-04-04 00:00 UTC
    const long october31 = 1635638400L;  // 2021-10-31 00:00 UTC
    struct Case {
        long t;
        const char *shown;
        int isdst;
    } cases[] = {
        {april4 + 6 * 3600 + 1800, "2021-4-4 1:30:0 wday 0 yday 93", 0},
        {april4 + 7 * 3600, "2021-4-4 3:0:0 wday 0 yday 93", 1},
        {april4 + 7 * 3600 + 1800, "2021-4-4 3:30:0 wday 0 yday 93", 1},
        {april4 + 8 * 3600, "2021-4-4 4:0:0 wday 0 yday 93", 2},
        {october31 + 4 * 3600 + 1800, "2021-10-31 0:30:0 wday 0 yday 303", 2},
        {october31 + 5 * 3600 + 1800, "2021-10-31 1:30:0 wday 0 yday 303", 2},   // first pass (EDT)
        {october31 + 6 * 3600, "2021-10-31 1:0:0 wday 0 yday 303", 3},
        {october31 + 6 * 3600 + 1800, "2021-10-31 1:30:0 wday 0 yday 303", 3},   // second pass (EST)
        {october31 + 7 * 3600, "2021-10-31 2:0:0 wday 0 yday 303", 0},
    };
    for (const Case &c : cases) {
        vrx::time_t t = c.t;
        Tm *tm = vrx::localtime(&t);
        ASSERT_NE(tm, nullptr);
        EXPECT_EQ(fields(*tm), c.shown) << c.t;
        EXPECT_EQ(tm->tm_isdst, c.isdst) << c.shown;
        Tm copy = *tm;
        EXPECT_EQ(vrx::mktime(&copy), c.t) << c.shown;
    }
    // The clock's reading of a time in the skipped hour is standard time;
    // one in the repeated hour, without a hint, its daylight pass.
    Tm skipped{0, 30, 2, 4, 3, 121, 0, 0, vrx::kDstFromRule};
    EXPECT_EQ(vrx::mktime(&skipped), april4 + 7 * 3600 + 1800);
    EXPECT_EQ(fields(skipped), "2021-4-4 3:30:0 wday 0 yday 93");
    Tm repeated{0, 30, 1, 31, 9, 121, 0, 0, vrx::kDstFromRule};
    EXPECT_EQ(vrx::mktime(&repeated), october31 + 5 * 3600 + 1800);
    EXPECT_EQ(repeated.tm_isdst, 2);
    Tm standard_pass{0, 30, 1, 31, 9, 121, 0, 0, 0};
    EXPECT_EQ(vrx::mktime(&standard_pass), october31 + 6 * 3600 + 1800);
}

// Daylight time that moves the clock past midnight or the new year shows the
// next day (no hour 24, no 32 December).
TEST_F(Zone, TheShiftCarriesAcrossDayAndYear) {
    // Daylight time from 1 December to 31 January, over the new year, shift
    // one hour, standard time UTC.
    vrx::tzset_from_text("AAA0BBB,12,0,1,0,1,0,31,7200,3600");
    vrx::time_t t = 1609455600L + 1800;  // 2020-12-31 23:30 UTC
    Tm *tm = vrx::localtime(&t);
    ASSERT_NE(tm, nullptr);
    EXPECT_EQ(fields(*tm), "2021-1-1 0:30:0 wday 5 yday 0");
    EXPECT_EQ(tm->tm_isdst, 2);
    vrx::time_t midnight = 1609455600L;  // 2020-12-31 23:00 UTC: exactly 24:00 shown
    tm = vrx::localtime(&midnight);
    ASSERT_NE(tm, nullptr);
    EXPECT_EQ(fields(*tm), "2021-1-1 0:0:0 wday 5 yday 0");
    Tm copy = *tm;
    EXPECT_EQ(vrx::mktime(&copy), midnight);
}

// A locale's zone object, installed as setlocale does for LC_TOD, sets the
// exported variables from the object; the C locale's puts the blanks back.
TEST_F(Zone, ALocalesZoneObjectSetsTheVariables) {
    vrx::TimeZoneObject cet = vrx::c_locale_time_zone;
    cet.offset_minutes = -60;
    cet.standard_name = "CET";
    cet.daylight_name = "CEST";
    cet.start_month = 3;
    cet.start_week = -1;
    cet.start_time = 7200;
    cet.end_month = 10;
    cet.end_week = -1;
    cet.end_time = 10800;
    cet.shift = 3600;
    vrx::install_locale_time_zone(&cet);
    EXPECT_EQ(vrx::current_time_zone(), &cet);
    EXPECT_EQ(*vrx::xdata::_timezone, -3600);
    EXPECT_EQ(*vrx::xdata::_daylight, 1);
    EXPECT_STREQ(name(0), "CET");
    EXPECT_STREQ(name(1), "CEST");
    vrx::time_t july = 1625097600L;  // 2021-07-01 00:00 UTC
    Tm *tm = vrx::localtime(&july);
    ASSERT_NE(tm, nullptr);
    EXPECT_EQ(tm->tm_hour, 2);
    EXPECT_EQ(tm->tm_isdst, 2);
    vrx::install_locale_time_zone(nullptr);
    EXPECT_EQ(vrx::current_time_zone(), &vrx::c_locale_time_zone);
    EXPECT_EQ(*vrx::xdata::_timezone, 0);
    EXPECT_EQ(*vrx::xdata::_daylight, 1);
    EXPECT_STREQ(name(0), "   ");
    EXPECT_STREQ(name(1), "   ");
}

}  // namespace
