// strptime: against the host's on the text of every day of 1970-2037, and
// the edge cases of its conversions.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "time_test_support.h"

namespace {

using vrx::Tm;
using vrx_test::TimeZoneTest;

class Strptime : public TimeZoneTest {};

// Parses text; the number of characters consumed, or -1 for a null result.
int parse(const char *text, const char *format, Tm *tm) {
    char *end = vrx::strptime(text, format, tm);
    return end == nullptr ? -1 : static_cast<int>(end - text);
}

std::string date_fields(const Tm &t) {
    return std::to_string(t.tm_year + 1900) + "-" + std::to_string(t.tm_mon + 1) + "-" + std::to_string(t.tm_mday) +
           " " + std::to_string(t.tm_hour) + ":" + std::to_string(t.tm_min) + ":" + std::to_string(t.tm_sec) +
           " yday " + std::to_string(t.tm_yday);
}

// The text of each day in several formats, parsed by both.  The host also
// fills in tm_wday from the date, the month and day from %j and the day of
// the year from %U and %W; the library
// sets only what the text gives, and tm_yday once day, month and year are
// known (listed difference), so tm_wday is compared only where the text
// names the day, and after %j only the year and the day of the year.
TEST_F(Strptime, MatchesTheHostOnEveryDay) {
    const char *formats[] = {
        "%Y-%m-%d %H:%M:%S", "%D %T", "%a %b %d %Y %I:%M:%S %p", "%A %B %e %y %R", "%c", "%x %X", "%j %Y",
        "%C%y %m %d", "%d %h %Y %r", "%u %U %W %w %Y %m %d",
    };
    int mismatches = 0;
    vrx_test::every_day_1970_to_2037([&](long t) {
        std::time_t ht = t;
        std::tm source{};
        gmtime_r(&ht, &source);
        for (const char *f : formats) {
            char text[128];
            std::strftime(text, sizeof text, f, &source);
            Tm ours{};
            std::tm host{};
            char *host_end = ::strptime(text, f, &host);
            int n = parse(text, f, &ours);
            Tm host_fields = vrx_test::from_host(host);
            if (std::strncmp(f, "%j", 2) == 0) {
                host_fields.tm_mon = ours.tm_mon;
                host_fields.tm_mday = ours.tm_mday;
            }
            // The host takes the day of the year from %U and %W.
            if (std::strstr(f, "%U") != nullptr) host_fields.tm_yday = ours.tm_yday;
            bool same = host_end != nullptr && n == host_end - text && date_fields(ours) == date_fields(host_fields);
            if (std::strstr(f, "%a") != nullptr || std::strstr(f, "%A") != nullptr || std::strstr(f, "%u") != nullptr)
                same = same && ours.tm_wday == host.tm_wday;
            if (!same && ++mismatches < 5)
                ADD_FAILURE() << f << " '" << text << "': ours " << date_fields(ours) << " host "
                              << date_fields(host_fields);
        }
    });
    EXPECT_EQ(mismatches, 0);
}

TEST_F(Strptime, DatesAndYears) {
    Tm t{};
    EXPECT_EQ(parse("  12/31/99", "%D", &t), 10);
    EXPECT_EQ(t.tm_mon, 11);
    EXPECT_EQ(t.tm_mday, 31);
    EXPECT_EQ(t.tm_year, 99);
    EXPECT_EQ(t.tm_yday, 364);
    struct Case {
        const char *text;
        const char *format;
        int year;
    } years[] = {
        {"68", "%y", 168}, {"69", "%y", 69}, {"00", "%y", 100}, {"19 05", "%C %y", 5}, {"05 19", "%y %C", 5},
        {"20", "%C", 100}, {"2024", "%C%y", 124}, {"1850", "%Y", -50}, {"0", "%Y", -1900},
    };
    for (const Case &c : years) {
        Tm y{};
        y.tm_year = 77;  // what the caller had: %C does not add to it
        EXPECT_GT(parse(c.text, c.format, &y), 0) << c.text;
        EXPECT_EQ(y.tm_year, c.year) << c.text << " " << c.format;
    }
    // Leap years by the Gregorian rule: 2000 yes, 2100 no.
    Tm leap{};
    parse("2000-03-01", "%Y-%m-%d", &leap);
    EXPECT_EQ(leap.tm_yday, 60);
    parse("2100-03-01", "%Y-%m-%d", &leap);
    EXPECT_EQ(leap.tm_yday, 59);
}

TEST_F(Strptime, MorningAndAfternoon) {
    struct Case {
        const char *text;
        const char *format;
        int hour;  // -1: no result
    } cases[] = {
        {"pm 3", "%p %I", 15}, {"pm 12", "%p %I", 12}, {"am 12", "%p %I", 0},  {"AM 11", "%p %I", 11},
        {"3 pm", "%I %p", 15}, {"12 am", "%I %p", 0},  {"12 PM", "%I %p", 12}, {"pm 15", "%p %H", 15},
        {"pm 3", "%p %H", 15}, {"am 13", "%p %H", -1}, {"15 pm", "%H %p", 15}, {"15 am", "%H %p", -1},
        {"13", "%I", -1},      {"0", "%I", -1},        {"xm 3", "%p %I", -1},
    };
    for (const Case &c : cases) {
        Tm t{};
        int n = parse(c.text, c.format, &t);
        if (c.hour < 0) {
            EXPECT_EQ(n, -1) << c.text << " " << c.format;
        } else {
            EXPECT_EQ(n, static_cast<int>(std::strlen(c.text))) << c.text;
            EXPECT_EQ(t.tm_hour, c.hour) << c.text << " " << c.format;
        }
    }
}

TEST_F(Strptime, NamesNumbersAndFailures) {
    Tm t{};
    // The longest matching name wins, without regard to case.
    EXPECT_EQ(parse("thursDAY", "%a", &t), 8);
    EXPECT_EQ(t.tm_wday, 4);
    EXPECT_EQ(parse("Mayday", "%B", &t), 3);
    EXPECT_EQ(t.tm_mon, 4);
    EXPECT_EQ(parse("sept", "%b", &t), 3);
    EXPECT_EQ(t.tm_mon, 8);
    EXPECT_EQ(parse("7", "%u", &t), 1);
    EXPECT_EQ(t.tm_wday, 0);
    EXPECT_EQ(parse("366", "%j", &t), 3);
    EXPECT_EQ(t.tm_yday, 365);
    EXPECT_EQ(parse("61", "%S", &t), 2);
    EXPECT_EQ(parse(" \t 5 \n x", "%M%nx", &t), 8);
    EXPECT_EQ(parse("100 %", "%H%t%%", &t), -1);
    const char *failures[][2] = {
        {"32", "%d"}, {"0", "%m"}, {"13", "%m"}, {"60", "%M"}, {"62", "%S"}, {"367", "%j"}, {"8", "%u"},
        {"7", "%w"}, {"54", "%U"}, {"0", "%C"}, {"x", "%Y"}, {"x", "%d"}, {"", "%d"},
        {"12", "%H:%M"}, {"12:", "%H:%M"}, {"12-30", "%H:%M"}, {"Thu", "%q"}, {"123", "%H:%M"},
    };
    for (auto &f : failures) EXPECT_EQ(parse(f[0], f[1], &t), -1) << f[0] << " " << f[1];
    // The text may go on after the format; a number takes no more digits
    // than its largest value has.
    EXPECT_EQ(parse("12:30 and more", "%H:%M", &t), 5);
    EXPECT_EQ(parse("20240131235959", "%Y%m%d%H%M%S", &t), 14);
    EXPECT_EQ(t.tm_year, 124);
    EXPECT_EQ(t.tm_yday, 30);
    EXPECT_EQ(t.tm_sec, 59);
    EXPECT_EQ(parse("123456", "%Y", &t), 4);
}

TEST_F(Strptime, TheZoneName) {
    vrx::tzset_from_text("EST5EDT");
    Tm t{};
    EXPECT_EQ(parse("EDT", "%Z", &t), 3);
    EXPECT_EQ(t.tm_isdst, 1);
    EXPECT_EQ(parse("EST", "%Z", &t), 3);
    EXPECT_EQ(t.tm_isdst, 0);
    EXPECT_EQ(parse("PST", "%Z", &t), -1);
}

vrx::TimeItems test_items;
const vrx::TimeItems *test_source() { return &test_items; }

TEST_F(Strptime, LocaleFormatsErasAndTheGuard) {
    static const char *const digits[] = {"zero", "one", "two", "three", "four", "five"};
    test_items = vrx::c_locale_time_items;
    test_items.date_format = "%d.%m.%Y%x";  // refers to itself
    test_items.era = "+:2:1989/01/08:+*:Heisei:%EC%Ey;+:1:1926/12/25:1989/01/07:Showa:%EC%Eyy";
    test_items.alt_digits = digits;
    test_items.alt_digit_count = 6;
    vrx::time_items_source = test_source;
    Tm t{};
    EXPECT_EQ(parse("03.02.2001", "%x", &t), 10);
    EXPECT_EQ(t.tm_mday, 3);
    EXPECT_EQ(t.tm_year, 101);
    EXPECT_EQ(parse("Heisei 14", "%EC %Ey", &t), 9);
    EXPECT_EQ(t.tm_year, 2001 - 1900);
    EXPECT_EQ(parse("showa45", "%EC%Ey", &t), 7);
    EXPECT_EQ(t.tm_year, 70);
    EXPECT_EQ(parse("Taisho 3", "%EC %Ey", &t), -1);
    EXPECT_EQ(parse("three:five", "%OH:%OM", &t), 10);
    EXPECT_EQ(t.tm_hour, 3);
    EXPECT_EQ(t.tm_min, 5);
    EXPECT_EQ(parse("12", "%OH", &t), 2);
    EXPECT_EQ(t.tm_hour, 12);
}

// %EY without an era year format reads the era's own format, as strftime
// writes it: each era's format is tried, and the one that reads the most
// text gives the year.
TEST_F(Strptime, EraYearByTheErasOwnFormats) {
    test_items = vrx::c_locale_time_items;
    test_items.era = "+:2:1989/01/08:+*:Heisei:H%Ey;+:1:1926/12/25:1989/01/07:Showa:%EC %Ey nen";
    vrx::time_items_source = test_source;
    struct Case {
        const char *text;
        int consumed;
        int tm_year;
    };
    const Case cases[] = {
        {"H14", 3, 2001 - 1900},
        {"Showa 45 nen", 12, 1970 - 1900},
        {"Heisei 14", -1, 0},  // not the form of either era
        {"S45", -1, 0},
    };
    for (const Case &c : cases) {
        Tm t{};
        EXPECT_EQ(parse(c.text, "%EY", &t), c.consumed) << c.text;
        if (c.consumed > 0) {
            EXPECT_EQ(t.tm_year, c.tm_year) << c.text;
        }
    }
    // What strftime writes for a date reads back as its year.
    Tm t{};
    t.tm_year = 1970 - 1900;
    t.tm_mon = 5;
    t.tm_mday = 1;
    char text[32];
    ASSERT_GT(vrx::strftime(text, sizeof text, "%EY", &t), 0u);
    EXPECT_STREQ(text, "Showa 45 nen");
    Tm back{};
    EXPECT_EQ(parse(text, "%EY", &back), 12);
    EXPECT_EQ(back.tm_year, t.tm_year);
    vrx::time_items_source = nullptr;
}

}  // namespace
