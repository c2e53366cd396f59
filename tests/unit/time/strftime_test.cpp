// strftime, wcsftime and localdtconv: against the host's C locale on every
// day of 1970-2037, and the edge cases of the conversions.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <ctime>
#include <string>

#include "nls/locale_internal.h"
#include "nls/locale_object.h"
#include "runtime/runtime_data.h"
#include "runtime/thread_data.h"
#include "time/calendar.h"
#include "time_test_support.h"

namespace {

using vrx::Tm;
using vrx_test::TimeZoneTest;

class Strftime : public TimeZoneTest {};

std::string format(const char *f, const Tm &tm, std::size_t max = 512) {
    std::string out(max, '\x7f');
    std::size_t n = vrx::strftime(out.data(), max, f, &tm);
    return n == 0 && max > 0 && out[0] != '\0' ? "<0:" + std::string(out.c_str()) + ">" : out.substr(0, n);
}

Tm utc(long t) {
    double d = static_cast<double>(t);
    return *vrx::__gmtime(&d);
}

// Every conversion the host's C locale shares with the library's, on every
// day.  Listed differences, tested on their own below: %c is "%a %b %d
// %H:%M:%S %Y" here (the host writes the day as %e), %Z names the library's
// zone, and the host knows %G, %g, %k, %l, %P, %s and %+, which are not
// conversions here.
TEST_F(Strftime, MatchesTheHostOnEveryDay) {
    const char *f =
        "%a|%A|%b|%B|%C|%d|%D|%e|%h|%H|%I|%j|%m|%M|%n|%p|%r|%R|%S|%t|%T|%u|%U|%V|%w|%W|%x|%X|%y|%Y|%%|"
        "%Ec|%EC|%Ex|%EX|%Ey|%EY|%Od|%Oe|%OH|%OI|%Om|%OM|%OS|%Ou|%OU|%OV|%Ow|%OW|%Oy";
    int mismatches = 0;
    vrx_test::every_day_1970_to_2037([&](long t) {
        Tm ours = utc(t);
        std::tm host = vrx_test::to_host(ours);
        char expect[1024];
        std::strftime(expect, sizeof expect, f, &host);
        std::string got = format(f, ours, 1024);
        // The host's %Ec is its %c; compare it with the library's %c part.
        std::string host_text = expect;
        if (got != host_text) {
            char host_c[64], ours_e[64];
            std::strftime(host_c, sizeof host_c, "%a %b %e %H:%M:%S %Y", &host);
            std::strftime(ours_e, sizeof ours_e, "%a %b %d %H:%M:%S %Y", &host);
            std::string::size_type at = host_text.find(host_c);
            if (at != std::string::npos) host_text.replace(at, std::strlen(host_c), ours_e);
        }
        if (got != host_text && ++mismatches < 5) ADD_FAILURE() << t << "\n  ours " << got << "\n  host " << host_text;
    });
    EXPECT_EQ(mismatches, 0);
}

TEST_F(Strftime, TheDateAndTimeFormatAndTheZoneName) {
    Tm t = utc(981173106);  // 2001-02-03 04:05:06, a Saturday
    EXPECT_EQ(format("%c", t), "Sat Feb 03 04:05:06 2001");
    vrx::tzset_from_text("EST5EDT");
    t.tm_isdst = 0;
    EXPECT_EQ(format("%Z", t), "EST");
    t.tm_isdst = 2;
    EXPECT_EQ(format("%Z", t), "EDT");
    t.tm_isdst = 1;
    EXPECT_EQ(format("%Z", t), "EDT");
    // The repeated hour after daylight time is standard time.
    t.tm_isdst = 3;
    EXPECT_EQ(format("%Z", t), "EST");
    // Unknown: the standard name, also where there is no daylight name.
    t.tm_isdst = -1;
    EXPECT_EQ(format("%Z", t), "EST");
    vrx::tzset_from_text("PST8");
    t.tm_isdst = 1;
    EXPECT_EQ(format("%Z", t), "PST");
}

TEST_F(Strftime, EdgeCasesOfTheConversions) {
    Tm t = utc(981173106);
    struct Case {
        const char *format;
        int Tm::*field;
        int value;
        const char *out;
    } cases[] = {
        {"%e", &Tm::tm_mday, 5, " 5"},
        {"%d", &Tm::tm_mday, 5, "05"},
        {"%I %p", &Tm::tm_hour, 0, "12 AM"},
        {"%I %p", &Tm::tm_hour, 12, "12 PM"},
        {"%I %p", &Tm::tm_hour, 13, "01 PM"},
        {"%j", &Tm::tm_yday, 0, "001"},
        {"%Y", &Tm::tm_year, 12345 - 1900, "2345"},
        {"%C", &Tm::tm_year, 12345 - 1900, "23"},
        {"%Y %C %y", &Tm::tm_year, 1850 - 1900, "1850 18 50"},
        {"%Y", &Tm::tm_year, -1900 - 5, "-0005"},
        {"%a %b", &Tm::tm_wday, 7, "? Feb"},
        {"%A", &Tm::tm_wday, -1, "?"},
        {"%B", &Tm::tm_mon, 12, "?"},
        {"%q%", &Tm::tm_sec, 0, "%q%"},
        {"%Eq %Oq %E", &Tm::tm_sec, 0, "%Eq %Oq %E"},
        {"%u %w", &Tm::tm_wday, 0, "7 0"},
    };
    for (const Case &c : cases) {
        Tm x = t;
        x.*c.field = c.value;
        EXPECT_EQ(format(c.format, x), c.out) << c.format << " " << c.value;
    }
}

// Week numbers at the year's edges: 1 January on a Sunday (2017), the ISO
// week of 2019-12-30 (week 1 of 2020) and 2021-01-01 (week 53 of 2020).
TEST_F(Strftime, WeekNumbers) {
    struct Case {
        long t;
        const char *out;
    } cases[] = {
        {1483228800L, "U01 W00 V52"},  // 2017-01-01 Sunday
        {1483315200L, "U01 W01 V01"},  // 2017-01-02 Monday
        {1577664000L, "U52 W52 V01"},  // 2019-12-30 Monday
        {1609459200L, "U00 W00 V53"},  // 2021-01-01 Friday
        {1230595200L, "U52 W52 V01"},  // 2008-12-30 Tuesday
        {1262217600L, "U52 W52 V53"},  // 2009-12-31 Thursday
    };
    for (const Case &c : cases) EXPECT_EQ(format("U%U W%W V%V", utc(c.t)), c.out) << c.t;
}

TEST_F(Strftime, TheBufferLimit) {
    Tm t = utc(981173106);
    char buf[16];
    std::memset(buf, 'x', sizeof buf);
    // Ten characters: max 10 has no room for the terminator, 11 has.
    EXPECT_EQ(vrx::strftime(buf, 10, "%Y-%m-%d", &t), 0u);
    EXPECT_STREQ(buf, "2001-02-0");  // what fitted, terminated
    EXPECT_EQ(vrx::strftime(buf, 11, "%Y-%m-%d", &t), 10u);
    EXPECT_STREQ(buf, "2001-02-03");
    // A maximum of 0 writes nothing at all.
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(vrx::strftime(buf, 0, "", &t), 0u);
    EXPECT_EQ(vrx::strftime(buf, 0, "%Y", &t), 0u);
    EXPECT_EQ(buf[0], 'x');
    EXPECT_EQ(vrx::strftime(buf, 1, "", &t), 0u);
    EXPECT_EQ(buf[0], '\0');
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(vrx::strftime(buf, 4, "ab%Y", &t), 0u);
    EXPECT_STREQ(buf, "ab2");
}

// Time data of a locale, for the tests of the locale-dependent paths.
vrx::TimeItems test_items;
const vrx::TimeItems *test_source() { return &test_items; }

TEST_F(Strftime, SelfReferringLocaleFormatsExpandOnce) {
    test_items = vrx::c_locale_time_items;
    test_items.date_time_format = "[%c|%x]";
    test_items.date_format = "<%c%x%X%c>";
    test_items.time_format = "(%X%r)";
    test_items.time_12_hour_format = "{%r%X}";
    vrx::time_items_source = test_source;
    Tm t = utc(0);
    // Inside its own expansion a conversion gives nothing.
    EXPECT_EQ(format("%c", t), "[|<({})>]");
    EXPECT_EQ(format("%r", t), "{()}");
    EXPECT_EQ(format("%c%c", t), "[|<({})>][|<({})>]");
}

TEST_F(Strftime, ErasAndAlternativeDigits) {
    static const char *const digits[] = {"zero", "one", "two", "three", "four", "five",
                                         "six",  "sev", "ate", "nine",  "ten"};
    test_items = vrx::c_locale_time_items;
    test_items.era = "+:2:1989/01/08:+*:Heisei:%EC%Ey;+:1:1926/12/25:1989/01/07:Showa:%EC%Eyy;"
                     "-:1:-1/12/31:-*:BC:%Ey %EC";
    test_items.alt_digits = digits;
    test_items.alt_digit_count = 11;
    vrx::time_items_source = test_source;
    Tm t = utc(981173106);  // 2001-02-03 04:05:06
    EXPECT_EQ(format("%EC %Ey %EY", t), "Heisei 14 Heisei14");
    Tm showa = utc(0);  // 1970
    EXPECT_EQ(format("%EC %Ey %EY", showa), "Showa 45 Showa45y");
    Tm bc = t;
    bc.tm_year = -1900 - 43;
    EXPECT_EQ(format("%EC|%Ey|%EY", bc), "BC|43|43 BC");
    Tm before_eras = t;
    before_eras.tm_year = 1900 - 1900;
    EXPECT_EQ(format("%EC|%Ey|%EY", before_eras), "%EC|00|1900");
    EXPECT_EQ(format("%Od|%Oe|%OH|%OM|%OS|%Om", t), "zerothree| three|four|five|six|two");
    Tm late = t;
    late.tm_mday = 25;
    EXPECT_EQ(format("%Od|%Oe", late), "25|25");
    test_items.era_year_format = "Y%Ey";
    EXPECT_EQ(format("%EY", t), "Y14");
    test_items.era_date_format = "%EY.%m";
    EXPECT_EQ(format("%Ex|%Ec", t), "Y14.02|Y14.02 04:05:06");
}

TEST_F(Strftime, WideForms) {
    Tm t = utc(981173106);
    char16_t ws[32];
    const char16_t wformat[] = u"%Y-%m-%d %a";
    EXPECT_EQ(vrx::wcsftime(ws, 32, wformat, &t), 14u);
    EXPECT_EQ(std::u16string(ws), u"2001-02-03 Sat");
    EXPECT_EQ(vrx::wcsftime(ws, 14, wformat, &t), 0u);
    EXPECT_EQ(vrx::wcsftime(ws, 15, wformat, &t), 14u);
    EXPECT_EQ(vrx::wcsftime(ws, 0, wformat, &t), 0u);
    // Characters of the code page pass through; one it cannot hold fails.
    const char16_t latin[] = u"\u00e9%d";
    EXPECT_EQ(vrx::wcsftime(ws, 32, latin, &t), 3u);
    EXPECT_EQ(std::u16string(ws), u"\u00e903");
    const char16_t unencodable[] = u"\u4e00%d";
    EXPECT_EQ(vrx::wcsftime(ws, 32, unencodable, &t), 0u);
    EXPECT_EQ(vrx::_wcsftime_xpg(ws, 32, "%H:%M", &t), 5u);
    EXPECT_EQ(std::u16string(ws), u"04:05");
    EXPECT_EQ(vrx::_wcsftime_xpg(ws, 5, "%H:%M", &t), 0u);
}

// A character map of a locale module with conversions of its own: the
// wide character U+263A is the byte 1 of its code set, other characters
// below 128 are themselves.
std::size_t smiley_mbstowcs(vrx::CharmapObject *, char16_t *pwcs, const char *s, std::size_t n) {
    std::size_t i = 0;
    for (; i < n; ++i) {
        auto b = static_cast<unsigned char>(s[i]);
        if (b >= 0x80) return static_cast<std::size_t>(-1);
        pwcs[i] = b == 1 ? u'\u263a' : b;
        if (b == 0) return i;
    }
    return i;
}

std::size_t smiley_wcstombs(vrx::CharmapObject *, char *s, const char16_t *pwcs, std::size_t n) {
    std::size_t i = 0;
    for (; i < n; ++i) {
        char16_t wc = pwcs[i];
        if (wc != u'\u263a' && wc >= 0x80) return static_cast<std::size_t>(-1);
        s[i] = wc == u'\u263a' ? '\1' : static_cast<char>(wc);
        if (wc == 0) return i;
    }
    return i;
}

TEST_F(Strftime, WideFormsUseTheLocalesConversions) {
    vrx::CharmapObject *saved = vrx::current_locale.charmap;
    vrx::CharmapObject smiley = *saved;
    smiley.mbstowcs = smiley_mbstowcs;
    smiley.wcstombs = smiley_wcstombs;
    vrx::current_locale.charmap = &smiley;
    Tm t = utc(981173106);
    char16_t ws[32];
    EXPECT_EQ(vrx::wcsftime(ws, 32, u"\u263a%Y", &t), 5u);
    EXPECT_EQ(std::u16string(ws), u"\u263a2001");
    EXPECT_EQ(vrx::_wcsftime_xpg(ws, 32, "\1%d", &t), 3u);
    EXPECT_EQ(std::u16string(ws), u"\u263a03");
    EXPECT_EQ(vrx::wcsftime(ws, 32, u"\u00e9%d", &t), 0u) << "a character the code set does not have";
    vrx::current_locale.charmap = saved;
}

TEST_F(Strftime, LocaldtconvGivesTheCLocalesConventions) {
    vrx::DateConventions *c = vrx::localdtconv();
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->abbreviated_month_names[0], "Jan");
    EXPECT_STREQ(c->month_names[11], "December");
    EXPECT_STREQ(c->abbreviated_day_names[6], "Sat");
    EXPECT_STREQ(c->day_names[0], "Sunday");
    EXPECT_STREQ(c->date_time_format, "%a %b %d %H:%M:%S %Y");
    EXPECT_STREQ(c->date_format, "%m/%d/%y");
    EXPECT_STREQ(c->time_format, "%H:%M:%S");
    EXPECT_STREQ(c->am_text, "AM");
    EXPECT_STREQ(c->pm_text, "PM");
    EXPECT_STREQ(c->time_12_hour_format, "%I:%M:%S %p");
}

// With a double-byte code page, a lead byte and its trail byte are one
// character: a trail byte '%' starts no conversion, and the limit never
// splits the pair.
TEST_F(Strftime, DoubleByteCharactersStayWhole) {
    static unsigned char ranges[16] = {0x81, 0x9f, 0, 0};
    unsigned char *saved = vrx::runtime_globals.lead_bytes;
    vrx::runtime_globals.lead_bytes = ranges;
    Tm t = utc(981173106);
    EXPECT_EQ(format("\x81%Y", t), "\x81%Y");
    EXPECT_EQ(format("a\x81\x40%d", t), "a\x81\x40" "03");
    char buf[8];
    EXPECT_EQ(vrx::strftime(buf, 3, "a\x81\x40", &t), 0u);
    EXPECT_STREQ(buf, "a");
    Tm parsed{};
    EXPECT_NE(vrx::strptime("\x81%12", "\x81%%H", &parsed), nullptr);
    EXPECT_EQ(parsed.tm_hour, 12);
    vrx::runtime_globals.lead_bytes = saved;
}

}  // namespace
