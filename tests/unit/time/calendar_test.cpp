// Calendar time without a time zone: gmtime against the host, mktime's
// normalisation, the range of the calendar, asctime, and the clock.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <string>

#include "runtime/runtime_data.h"
#include "runtime/sys/sys.h"
#include "runtime/thread_data.h"
#include "time/calendar.h"
#include "time_test_support.h"

namespace {

using vrx::Tm;
using vrx_test::fields;
using vrx_test::TimeZoneTest;

class Calendar : public TimeZoneTest {
protected:
    // Universal time for the library's conversions: offset 0, no daylight.
    void SetUp() override {
        TimeZoneTest::SetUp();
        zones("UTC", "UTC0");
    }
};

Tm make(int year, int mon, int mday, int hour = 0, int min = 0, int sec = 0, int isdst = 0) {
    Tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = mon - 1;
    t.tm_mday = mday;
    t.tm_hour = hour;
    t.tm_min = min;
    t.tm_sec = sec;
    t.tm_isdst = isdst;
    return t;
}

// Every day of 1970-2037 and the whole 32-bit range before 1970 (back to
// 1901-12-13), against the host's gmtime; mktime in a zone of offset 0
// gives the time back.
TEST_F(Calendar, GmtimeAndMktimeMatchTheHostOnEveryDay) {
    int mismatches = 0;
    auto check = [&](long t) {
        vrx::time_t ours_t = t;
        Tm *ours = vrx::gmtime(&ours_t);
        std::time_t host_t = t;
        std::tm host{};
        gmtime_r(&host_t, &host);
        ASSERT_NE(ours, nullptr) << t;
        if (fields(*ours) != fields(host) || ours->tm_isdst != 0) {
            if (++mismatches < 5) ADD_FAILURE() << t << ": " << fields(*ours) << " host " << fields(host);
        }
        if (t >= 0) {
            Tm copy = *ours;
            copy.tm_wday = copy.tm_yday = -7;
            EXPECT_EQ(vrx::mktime(&copy), t) << fields(host);
            EXPECT_EQ(fields(copy), fields(host));
        }
    };
    vrx_test::every_day_1970_to_2037(check);
    vrx_test::TestRandom random(1901);
    for (int i = 0; i < 20000; ++i) check(-static_cast<long>(random.next() % 2147483648u) - 2);
    check(-2147483647L - 1);
    check(2147483647L);
    EXPECT_EQ(mismatches, 0);
}

TEST_F(Calendar, GmtimeOfZero) {
    vrx::time_t zero = 0;
    Tm *t = vrx::gmtime(&zero);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(fields(*t), "1970-1-1 0:0:0 wday 4 yday 0");
    EXPECT_EQ(t->tm_isdst, 0);
    vrx::time_t minus_one = -1;
    EXPECT_EQ(vrx::gmtime(&minus_one), nullptr);
    EXPECT_EQ(vrx::gmtime(nullptr), nullptr);
    double nan = std::nan("");
    EXPECT_EQ(vrx::__gmtime(&nan), nullptr);
}

// Fields out of range are carried in every direction, across month and year
// ends; hour 24 and 86,400 seconds are the next day's midnight.
TEST_F(Calendar, MktimeNormalisesEveryField) {
    struct Case {
        Tm in;
        const char *out;
    } cases[] = {
        {make(1999, 12, 31, 24), "2000-1-1 0:0:0 wday 6 yday 0"},
        {make(1999, 12, 31, 0, 0, 86400), "2000-1-1 0:0:0 wday 6 yday 0"},
        {make(2001, 12, 32), "2002-1-1 0:0:0 wday 2 yday 0"},
        {make(2001, 12, 31, 23, 59, 60), "2002-1-1 0:0:0 wday 2 yday 0"},
        {make(2002, 1, 0), "2001-12-31 0:0:0 wday 1 yday 364"},
        {make(2002, 1, 1, 0, 0, -1), "2001-12-31 23:59:59 wday 1 yday 364"},
        {make(2002, 1, 1, -25), "2001-12-30 23:0:0 wday 0 yday 363"},
        {make(2001, 14, 1), "2002-2-1 0:0:0 wday 5 yday 31"},
        {make(2001, 0, 1), "2000-12-1 0:0:0 wday 5 yday 335"},
        {make(2001, -11, 1), "2000-1-1 0:0:0 wday 6 yday 0"},
        {make(2000, 2, 30), "2000-3-1 0:0:0 wday 3 yday 60"},
        {make(2004, 3, 1, 0, -1), "2004-2-29 23:59:0 wday 0 yday 59"},
    };
    for (const Case &c : cases) {
        Tm t = c.in;
        EXPECT_GE(vrx::mktime(&t), 0) << c.out;
        EXPECT_EQ(fields(t), c.out);
    }
    // tm_mon 13 is February of the next year.
    Tm feb = make(2003, 1, 10);
    feb.tm_mon = 13;
    vrx::mktime(&feb);
    EXPECT_EQ(fields(feb), "2004-2-10 0:0:0 wday 2 yday 40");
}

// Random fields, most of them out of range, against the host's mktime in
// universal time.  Listed difference: the host gives times before 1970,
// the library -1 (a year before 1970 that the other fields carry past
// 1970-01-01 gives its time, as on the host).
TEST_F(Calendar, MktimeNormalisesAsTheHostDoes) {
    vrx_test::TestRandom random(77);
    auto in = [&](int low, int high) { return low + static_cast<int>(random.next() % (high - low + 1)); };
    int compared = 0;
    for (int i = 0; i < 200000; ++i) {
        Tm ours = make(in(1969, 2037), 1, 1, in(-100, 130), in(-3000, 3000), in(-100000, 100000), 0);
        ours.tm_mon = in(-40, 40);
        ours.tm_mday = in(-70, 100);
        std::tm host = vrx_test::to_host(ours);
        std::time_t host_t = std::mktime(&host);
        vrx::time_t ours_t = vrx::mktime(&ours);
        if (host_t < 0) {
            EXPECT_EQ(ours_t, -1);
            continue;
        }
        ++compared;
        ASSERT_EQ(ours_t, host_t) << fields(host);
        ASSERT_EQ(fields(ours), fields(host));
        ASSERT_EQ(ours.tm_isdst, -1);  // "UTC" has no daylight name
    }
    EXPECT_GT(compared, 150000);
}

TEST_F(Calendar, MktimeRangeAndTheCenturyYears) {
    Tm before = make(1969, 12, 31, 23, 59, 59);
    EXPECT_EQ(vrx::mktime(&before), -1);
    EXPECT_EQ(before.tm_year, 69);  // a failure leaves the record
    Tm early = make(1970, 1, 1, 0, 0, -1);
    EXPECT_EQ(vrx::mktime(&early), -1);
    Tm carried = make(1969, 12, 32, 0, 0, 1);
    EXPECT_EQ(vrx::mktime(&carried), 1);
    EXPECT_EQ(fields(carried), "1970-1-1 0:0:1 wday 4 yday 0");
    Tm far = make(1970, 1, 1);
    far.tm_year = -2147483647 - 1;
    far.tm_sec = 2147483647;
    EXPECT_EQ(vrx::mktime(&far), -1);
    // Every fourth year is a leap year, also 2100 (the double forms).
    Tm leap = make(2100, 2, 29, 12);
    double t = vrx::__mktime(&leap);
    ASSERT_GT(t, 0);
    EXPECT_EQ(fields(leap), "2100-2-29 12:0:0 wday 1 yday 59");
    Tm *back = vrx::__gmtime(&t);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(fields(*back), "2100-2-29 12:0:0 wday 1 yday 59");
    // Past 2038 the ISO form has no value, the double form goes on.
    Tm late = make(2040, 1, 1);
    EXPECT_EQ(vrx::mktime(&late), -1);
    EXPECT_EQ(late.tm_year, 140);
    EXPECT_DOUBLE_EQ(vrx::__mktime(&late), 2208988800.0);
    // The last year (its times pass 2^53 seconds, where a double counts in
    // steps of two seconds).
    Tm last = make(285618383, 6, 1, 12);
    EXPECT_GT(vrx::__mktime(&last), 9.0e15);
    EXPECT_EQ(last.tm_year, 285618383 - 1900);
    Tm beyond = make(285618384, 1, 1);
    EXPECT_EQ(vrx::__mktime(&beyond), -1);
}

// The double forms take fractions towards minus infinity.
TEST_F(Calendar, DoubleFormsDropFractions) {
    double t = 86399.75;
    Tm *tm = vrx::__gmtime(&t);
    ASSERT_NE(tm, nullptr);
    EXPECT_EQ(fields(*tm), "1970-1-1 23:59:59 wday 4 yday 0");
    double before = -0.5;
    tm = vrx::__gmtime(&before);
    ASSERT_NE(tm, nullptr);
    EXPECT_EQ(fields(*tm), "1969-12-31 23:59:59 wday 3 yday 364");
    EXPECT_DOUBLE_EQ(vrx::__difftime(10.5, 0.25), 10.25);
    EXPECT_DOUBLE_EQ(vrx::difftime(0, 2147483647L), -2147483647.0);
}

TEST_F(Calendar, AsctimeWritesTheFixedText) {
    Tm t = make(1970, 1, 1);
    t.tm_wday = 4;
    char *text = vrx::asctime(&t);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "Thu Jan  1 00:00:00 1970\n");
    Tm late = make(9999, 12, 31, 23, 59, 59);
    late.tm_wday = 5;
    EXPECT_STREQ(vrx::asctime(&late), "Fri Dec 31 23:59:59 9999\n");
    EXPECT_EQ(std::strlen(vrx::asctime(&late)), 25u);  // 26 bytes with the terminator
    vrx::time_t zero = 0;
    EXPECT_STREQ(vrx::ctime(&zero), "Thu Jan  1 00:00:00 1970\n");
    double dzero = 0;
    EXPECT_STREQ(vrx::__ctime(&dzero), "Thu Jan  1 00:00:00 1970\n");
    EXPECT_EQ(vrx::asctime(nullptr), nullptr);
}

// Fields that would read past the name tables or write past the 26 bytes
// give no text and errno ERANGE.
TEST_F(Calendar, AsctimeRefusesFieldsOutsideItsText) {
    Tm good = make(2001, 2, 3);
    struct Case {
        const char *what;
        int Tm::*field;
        int value;
    } cases[] = {
        {"weekday 7", &Tm::tm_wday, 7},   {"weekday -1", &Tm::tm_wday, -1}, {"month 12", &Tm::tm_mon, 12},
        {"month -1", &Tm::tm_mon, -1},    {"year 10000", &Tm::tm_year, 8100}, {"year -1", &Tm::tm_year, -1901},
        {"year INT_MAX", &Tm::tm_year, 2147483647}, {"day 100", &Tm::tm_mday, 100}, {"hour -1", &Tm::tm_hour, -1},
        {"second 100", &Tm::tm_sec, 100},
    };
    for (const Case &c : cases) {
        Tm t = good;
        t.*c.field = c.value;
        *vrx::_errno() = 0;
        EXPECT_EQ(vrx::asctime(&t), nullptr) << c.what;
        EXPECT_EQ(*vrx::_errno(), 2) << c.what;
    }
    EXPECT_NE(vrx::asctime(&good), nullptr);
}

// The host's time() reads a coarse clock that may lag the precise one the
// library reads by a tick, so comparisons with the library use the precise one.
std::time_t now_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<std::time_t>(ts.tv_sec);
}

TEST_F(Calendar, TimeAndFtimeFollowTheHostClock) {
    vrx::time_t stored = 0;
    std::time_t before = now_seconds();
    vrx::time_t now = vrx::time(&stored);
    std::time_t after = now_seconds();
    EXPECT_EQ(now, stored);
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
    double dnow = 0;
    EXPECT_GE(vrx::__time(&dnow), static_cast<double>(before));
    EXPECT_EQ(vrx::__time(nullptr) >= dnow, true);

    vrx::tzset_from_text("PST8");
    vrx::TimeB tb{};
    vrx::_ftime(&tb);
    EXPECT_GE(tb.time, before);
    EXPECT_LE(tb.time, now_seconds());
    EXPECT_LT(tb.millitm, 1000);
    EXPECT_EQ(tb.millitm % 10, 0);
    EXPECT_EQ(tb.timezone, 480);
    EXPECT_EQ(tb.dstflag, -1);  // a zone without a daylight name
    vrx::TimeBDouble wide{};
    vrx::__ftime(&wide);
    EXPECT_GE(wide.time, static_cast<double>(before));
    EXPECT_EQ(wide.timezone, 480);
}

TEST_F(Calendar, ClockCountsMillisecondsSinceStartUp) {
    vrx::clock_t first = vrx::clock();
    EXPECT_GE(first, 0);
    usleep(60000);
    vrx::clock_t second = vrx::clock();
    EXPECT_GE(second - first, 50);
    EXPECT_LT(second - first, 5000);
    std::uint32_t expected = vrx::_SysGetTickCount() - static_cast<std::uint32_t>(vrx::process_info.start_ms);
    EXPECT_LE(static_cast<std::uint32_t>(vrx::clock()) - expected, 100u);
}

TEST_F(Calendar, StrdateAndStrtimeShowTheLocalNow) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        char date[9], time_text[9], expect_date[16], expect_time[16];
        std::time_t t = now_seconds();
        std::tm host{};
        gmtime_r(&t, &host);
        std::strftime(expect_date, sizeof expect_date, "%m/%d/%y", &host);
        std::strftime(expect_time, sizeof expect_time, "%H:%M:%S", &host);
        EXPECT_EQ(vrx::_strdate(date), date);
        EXPECT_EQ(vrx::_strtime(time_text), time_text);
        if (now_seconds() != t) continue;  // the second changed meanwhile
        EXPECT_STREQ(date, expect_date);
        EXPECT_STREQ(time_text, expect_time);
        return;
    }
}

}  // namespace
