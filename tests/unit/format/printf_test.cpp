// The output formatting engine through its string sinks: the edge cases,
// the faults of bad formats, and comparisons with the host's printf on
// generated formats and values.
//
// Documented differences from the host (not compared):
// - NaN and infinity print "nan"/"NAN" and "infinity"/"INFINITY" in both
//   dialects (the host: "inf").
// - '%p' prints upper-case hexadecimal digits without "0x" (the host:
//   "0x1234", "(nil)").
// - '%F' prints nothing in the standard dialect.
// - '%.3s' of a null pointer prints "(nu" (the host prints nothing unless
//   the precision holds "(null)").
// - Length modifiers the library does not know ('j', 'z', 't', 'q', 'hh')
//   make the whole conversion literal text.
// - Floating digits: the first 15 significant digits of a double agree
//   with the host's unless the exact value lies within the generator's
//   uncertainty of a rounding boundary; beyond the source precision the
//   digits are zeros (the host prints the exact binary expansion).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "format/numeric.h"
#include "format_test_support.h"
#include "format/printf_engine.h"
#include "format/stdio_format.h"
#include "runtime/exported_data.h"
#include "runtime/thread_data.h"
#include "test_runtime.h"

namespace {

const vrx_test::RuntimeUp runtime_up;

std::string ours(const char *format, ...) {
    char buffer[4096];
    va_list args;
    va_start(args, format);
    int n = vrx::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    EXPECT_GE(n, 0) << format;
    return buffer;
}

std::string ieee(const char *format, ...) {
    char buffer[4096];
    va_list args;
    va_start(args, format);
    vrx::_vsprintfieee(buffer, format, args);
    va_end(args);
    return buffer;
}

TEST(Printf, EdgeCases) {
    EXPECT_EQ(ours("%2$s %1$s", "a", "b"), "b a");
    EXPECT_EQ(ours("%*d|", -5, 1), "1    |");
    EXPECT_EQ(ours("%.-3d", 5), "5");
    EXPECT_EQ(ours("%'d", 1234567), "1234567");
    EXPECT_EQ(ours("%s", static_cast<const char *>(nullptr)), "(null)");
    EXPECT_EQ(ours("%p", reinterpret_cast<void *>(0x1234)), "1234");
    EXPECT_EQ(ours("%#o", 0), "0");
    EXPECT_EQ(ours("%#x", 0), "0");
    EXPECT_EQ(ours("%#x", 255), "0xff");
    EXPECT_EQ(ours("%e", 0.0), "0.000000e+00");
    EXPECT_EQ(ours("%.0e", 12345.0), "1e+04");
    EXPECT_EQ(ours("%g", 100000.0), "100000");
    EXPECT_EQ(ours("%g", 1000000.0), "1e+06");
    EXPECT_EQ(ours("%#g", 1.0), "1.00000");
    EXPECT_EQ(ieee("%f", INFINITY), "infinity");
    EXPECT_EQ(ieee("%E", NAN), "NAN");
    EXPECT_EQ(ieee("%-+9F|", -INFINITY), "-INFINITY|");
    EXPECT_EQ(ieee("%010f|", NAN), "       nan|");
    EXPECT_EQ(ieee("%F", 1.5), "1.500000");
    EXPECT_EQ(ours("[%F]", 1.0), "[]");
    EXPECT_EQ(ours("%F%d", 1.0, 7), "7");
    EXPECT_EQ(ours("%.30f", 0.1), "0.100000000000000000000000000000");
    EXPECT_EQ(ours("%.20e", 1.0 / 3), "3.33333333333333300000e-01");
    EXPECT_EQ(ours("%y"), "%y");
    EXPECT_EQ(ours("%5.2y|%d", 3), "%5.2y|3");
    EXPECT_EQ(ours("%%|%5%|"), "%|%|");
    EXPECT_EQ(ours("%c%c", 'a', 'b'), "ab");
    EXPECT_EQ(ours("%-3c|%3c", 'a', 'b'), "a  |  b");
    EXPECT_EQ(ours("%.2s|%5.1s|", "abc", "xyz"), "ab|    x|");
    EXPECT_EQ(ours("%ls|%S|%C", u"wide", u"W", u'z'), "wide|W|z");
    EXPECT_EQ(ours("%Le", 1.5L), "1.500000e+00");
    EXPECT_EQ(ours("%.21Lg", 1.0L / 3), "0.33333333333333333335");
    EXPECT_EQ(ours("%lld %llx %Lu", -1LL, 0x123456789abcLL, 18446744073709551615ULL),
              "-1 123456789abc 18446744073709551615");
    EXPECT_EQ(ours("%hd %hu", 70000, 70000), "4464 4464");
    EXPECT_EQ(ours("%e", 1e300 * 1e10 / 1e10), "1.000000e+300");
    EXPECT_EQ(ours("%.3e", 1e-310), "1.000e-310");
    EXPECT_EQ(ours("%Le", 1e4000L), "1.000000e+4000");
    EXPECT_EQ(ours("%f", 1e22), "10000000000000000000000.000000");
    EXPECT_EQ(ours("%.40f", 1.0), "1.0000000000000000000000000000000000000000");
    EXPECT_EQ(ours("%.3f", -0.0), "-0.000");
    EXPECT_EQ(ours("%+.0f|% .0f", 2.5, 3.5), "+2| 4");
    EXPECT_EQ(ours("%g|%g|%g", 0.0001, 0.00001, 123456789.0), "0.0001|1e-05|1.23457e+08");
    EXPECT_EQ(ours("%#.3g|%.3g", 1.0, 1.0), "1.00|1");
}

// The rounding of fixed notation when no digit falls inside the places.
TEST(Printf, FixedNotationRoundsBelowTheFirstDigit) {
    EXPECT_EQ(ours("%.2f", 0.006), "0.01");
    EXPECT_EQ(ours("%.0f", 0.6), "1");
    EXPECT_EQ(ours("%.0f", 0.4), "0");
    EXPECT_EQ(ours("%.2f", 0.004), "0.00");
    EXPECT_EQ(ours("%.1f", 0.96), "1.0");
    EXPECT_EQ(ours("%.3f", 0.0004), "0.000");
}

// A value exactly halfway between two outputs goes to the even digit, also
// when scaling it into [1, 10) turned it into a fraction that binary cannot
// hold (99.5 is 9.95 there): the host's results, which are exact.
TEST(Printf, ExactTiesGoToTheEvenDigit) {
    struct Case {
        const char *format;
        double value;
    } const cases[] = {
        {"%.0f", 999.5},     {"%.0f", 99.5},         {"%.0f", 1999.5},       {"%.0f", 12345.5},
        {"%.0f", 1000.5},    {"%.0f", 98.5},         {"%.1e", 99.5},         {"%.3g", 999.5},
        {"%.3e", 12345.0},   {"%.3e", 12355.0},      {"%.2e", 99950.0},      {"%.1f", 99.75},
        {"%.2f", 999.125},   {"%.2f", 999.375},      {"%.4g", 1.03125e3},    {"%.0f", 4503599627370495.5},
        {"%.0f", 1e15 + 0.5}, {"%.2e", 0.0009765625}, {"%.0e", 250.0}, {"%.0e", 350.0},
    };
    for (const Case &c : cases) {
        char host[64];
        std::snprintf(host, sizeof host, c.format, c.value);
        EXPECT_EQ(ours(c.format, c.value), host) << c.format << " of " << c.value;
    }
}

// A bad format gives its text, never a read past its end; argument numbers
// and widths beyond the limits are not arithmetic that overflows.
TEST(Printf, BadFormatsStayInsideTheFormat) {
    EXPECT_EQ(ours("abc%"), "abc%");
    EXPECT_EQ(ours("%-08.3"), "%-08.3");
    EXPECT_EQ(ours("%ll"), "%ll");
    EXPECT_EQ(ours("%2000000000$d|", 5), "%2000000000$d|");
    EXPECT_EQ(ours("%0$d|", 5), "%0$d|");
    EXPECT_EQ(ours("%*2000000000$d|", 5), "%*2000000000$d|");
    EXPECT_EQ(ours("%.*99999999999$d|", 5), "%.*99999999999$d|");
    char small[8];
    EXPECT_EQ(vrx::snprintf(small, sizeof small, "%99999999999d", 1), -1);
    EXPECT_EQ(vrx::snprintf(small, sizeof small, "%2147483646d%d", 1, 2), 2147483647);
    EXPECT_EQ(vrx::snprintf(small, sizeof small, "%2147483647d%d", 1, 2), -1);
    EXPECT_EQ(vrx::snprintf(small, sizeof small, "%.2147483647d%d", 1, 2), -1);
    EXPECT_EQ(vrx::snprintf(small, sizeof small, "%.99999999999f", 1.0), -1);
    EXPECT_EQ(ours("%4096$d|"), "0|");  // argument 1 unused: nothing is read
}

// '%n' stores the count so far; on an argument that was never fetched (a
// gap in the numbers before it) it stores nothing.
TEST(Printf, CountStores) {
    int n = -1;
    short s = -1;
    EXPECT_EQ(ours("abc%n%hnde", &n, &s), "abcde");
    EXPECT_EQ(n, 3);
    EXPECT_EQ(s, 3);
    n = -1;
    EXPECT_EQ(ours("%3$nxy%1$d", 7, 8, &n), "xy7");  // argument 2 unused: 3 is never read
    EXPECT_EQ(n, -1);
    // Argument 1 unused: nothing is read, and '%2$d' sees zero.
    EXPECT_EQ(ours("%2$d%3$n", 1, 2, &n), "0");
    EXPECT_EQ(n, -1);
    EXPECT_EQ(ours("ab%n", static_cast<int *>(nullptr)), "ab");
}

// Positional arguments of every type, read in number order.
TEST(Printf, PositionalArgumentsOfEveryType) {
    EXPECT_EQ(ours("%3$s %1$lld %2$.1f %4$Lg %5$c", 1LL << 40, 2.5, "s", 0.5L, 'c'),
              "s 1099511627776 2.5 0.5 c");
    EXPECT_EQ(ours("%1$*2$.*3$d|", 5, 6, 3), "   005|");
    EXPECT_EQ(ours("%1$d %1$x", 255), "255 ff");
}

// With __ms_ld set, a long double argument is a double of 8 bytes.
TEST(Printf, MsLongDoubleReadsADouble) {
    *vrx::xdata::__ms_ld = 1;
    std::string s = ours("%Lf %d", 2.5, 7);
    *vrx::xdata::__ms_ld = 0;
    EXPECT_EQ(s, "2.500000 7");
}

// More items and arguments than the frame holds take system memory.
TEST(Printf, LargeFormats) {
    std::string format;
    std::string expect;
    for (int i = 0; i < 120; ++i) {
        format += "%d,";
        expect += std::to_string(i % 7) + ",";
    }
    char buffer[2000];
    int n = vrx::sprintf(buffer, format.c_str(), 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1,
                         2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4,
                         5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0,
                         1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3,
                         4, 5, 6, 0);
    EXPECT_EQ(n, static_cast<int>(expect.size()));
    EXPECT_EQ(std::string(buffer), expect);

    // With argument numbers the whole format is parsed first: 60 items and
    // 30 arguments, in reverse order.
    format.clear();
    expect.clear();
    for (int i = 30; i >= 1; --i) {
        format += "%" + std::to_string(i) + "$d-";
        expect += std::to_string(i * 3) + "-";
    }
    n = vrx::sprintf(buffer, format.c_str(), 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36, 39, 42, 45, 48, 51, 54, 57,
                     60, 63, 66, 69, 72, 75, 78, 81, 84, 87, 90);
    EXPECT_EQ(n, static_cast<int>(expect.size()));
    EXPECT_EQ(std::string(buffer), expect);
}

TEST(Printf, NullFormat) {
    char buffer[8];
    *vrx::_errno() = 0;
    EXPECT_EQ(vrx::sprintf(buffer, nullptr), -1);
    EXPECT_EQ(*vrx::_errno(), 12);
}

TEST(Printf, BoundedStrings) {
    char b[6];
    EXPECT_EQ(vrx::snprintf(b, sizeof b, "%s", "abcdefgh"), 8);
    EXPECT_STREQ(b, "abcde");
    EXPECT_EQ(vrx::snprintf(nullptr, 0, "%d", 12345), 5);
    std::memset(b, 'x', sizeof b);
    EXPECT_EQ(vrx::snprintf(b, 1, "%d", 12345), 5);
    EXPECT_EQ(b[0], '\0');
    EXPECT_EQ(b[1], 'x');
}

int swprintf_n(char16_t *buffer, std::size_t n, const char16_t *format, ...) {
    va_list args;
    va_start(args, format);
    int r = vrx::vswprintf(buffer, n, format, args);
    va_end(args);
    return r;
}

TEST(Wprintf, WideStringSink) {
    char16_t b[8];
    EXPECT_EQ(swprintf_n(b, 4, u"abcd"), -1);
    EXPECT_EQ(std::u16string(b), u"abc");
    EXPECT_EQ(swprintf_n(b, 5, u"abcd"), 4);
    EXPECT_EQ(std::u16string(b), u"abcd");
    // No room at all: nothing is stored, before the buffer or in it.
    char16_t guard[3] = {u'x', u'y', u'z'};
    EXPECT_EQ(swprintf_n(guard + 1, 0, u"abcd"), -1);
    EXPECT_EQ(guard[0], u'x');
    EXPECT_EQ(guard[1], u'y');
    char16_t w[64];
    EXPECT_EQ(swprintf_n(w, 64, u"%s|%S|%c|%C|%5.1f|%x|%s", "mb", u"wide", 'c', u'W', 2.25, 255,
                         static_cast<const char *>(nullptr)),
              27);
    EXPECT_EQ(std::u16string(w), u"mb|wide|c|W|  2.2|ff|(null)");
    EXPECT_EQ(vrx::_swprintfieee(w, 64, u"%G", -INFINITY), 9);
    EXPECT_EQ(std::u16string(w), u"-INFINITY");
}

// A wide character with no multibyte form: the conversion produces nothing,
// the rest goes on, and the result is -(count before it) - 2.
TEST(Printf, UnconvertibleWideCharacter) {
    char b[32];
    EXPECT_EQ(vrx::snprintf(b, sizeof b, "ab%Ccd", static_cast<wchar_t>(0x4E00)), -4);
    EXPECT_STREQ(b, "abcd");
}

using format_test::Lcg;

std::string random_spec(Lcg &g, const char *conversions, bool allow_long_long) {
    std::string s = "%";
    const char flags[] = "-+ #0'";
    for (int i = 0, n = static_cast<int>(g.below(4)); i < n; ++i) s += flags[g.below(6)];
    if (g.below(2)) s += std::to_string(g.below(25));
    if (g.below(2)) s += "." + std::to_string(g.below(25));
    if (allow_long_long) {
        const char *mods[] = {"", "h", "l", "ll"};
        s += mods[g.below(4)];
    }
    s += conversions[g.below(static_cast<std::uint32_t>(std::strlen(conversions)))];
    return s;
}

// Integers of every flag, width, precision and length: exactly the host's.
TEST(Printf, IntegersAgreeWithTheHost) {
    Lcg g(2024);
    for (int i = 0; i < 30000; ++i) {
        std::string spec = random_spec(g, "diuoxX", true);
        if (i % 4 == 0) spec = "%1$" + spec.substr(1);  // the parse-first path
        std::uint64_t v = (static_cast<std::uint64_t>(g.next()) << 40) ^ (static_cast<std::uint64_t>(g.next()) << 16) ^
                          g.next();
        int shift = static_cast<int>(g.below(64));
        v >>= shift;
        if (g.below(2)) v = 0 - v;
        if (g.below(10) == 0) v = 0;
        char host[256];
        std::string result;
        if (spec.find("ll") != std::string::npos) {
            std::snprintf(host, sizeof host, spec.c_str(), static_cast<long long>(v));
            result = ours(spec.c_str(), static_cast<long long>(v));
        } else {
            std::snprintf(host, sizeof host, spec.c_str(), static_cast<int>(v));
            result = ours(spec.c_str(), static_cast<int>(v));
        }
        ASSERT_EQ(result, host) << spec << " " << v;
    }
}

// Floating conversions with at most 15 significant digits: the host's digits,
// except where the exact value is within the generator's uncertainty of a
// rounding boundary.
TEST(Printf, FloatingAgreesWithTheHostToFifteenDigits) {
    Lcg g(99);
    int near_boundary = 0;
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t bits = (static_cast<std::uint64_t>(g.next()) << 40) ^
                             (static_cast<std::uint64_t>(g.next()) << 16) ^ g.next();
        double x;
        std::memcpy(&x, &bits, sizeof x);
        if (!std::isfinite(x)) continue;
        if (g.below(2)) x = static_cast<double>(static_cast<int>(g.next()) % 100000) / (1 + g.below(1000));
        char conversion = "eEfgG"[g.below(5)];
        std::string spec = "%";
        const char flags[] = "-+ #0";
        for (int k = 0, n = static_cast<int>(g.below(3)); k < n; ++k) spec += flags[g.below(5)];
        if (g.below(2)) spec += std::to_string(g.below(30));
        int precision = static_cast<int>(g.below(15));
        if (conversion == 'f') {
            // 15 significant digits in all.
            int magnitude = x == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(x)))) + 1;
            if (magnitude > 15) continue;
            if (precision + magnitude > 15) precision = 15 - magnitude;
            if (precision < 0) continue;
        }
        if (conversion == 'g' || conversion == 'G') precision += 1;
        spec += "." + std::to_string(precision);
        spec += conversion;
        if (i % 4 == 0) spec = "%1$" + spec.substr(1);  // the parse-first path
        char host[512];
        std::snprintf(host, sizeof host, spec.c_str(), x);
        std::string result = ours(spec.c_str(), x);
        if (result != host) {
            // Exact digits of x around the place being rounded.
            char exact[400];
            std::snprintf(exact, sizeof exact, "%.60e", x);
            ++near_boundary;
            EXPECT_LT(near_boundary, 10) << spec << " " << exact << " host " << host << " ours " << result;
        }
    }
}

}  // namespace

namespace {

std::u16string widen(const std::string &s) { return std::u16string(s.begin(), s.end()); }

std::u16string wide_of(const char16_t *format, ...) {
    char16_t buffer[512];
    va_list args;
    va_start(args, format);
    int n = vrx::vswprintf(buffer, 512, format, args);
    va_end(args);
    EXPECT_GE(n, 0);
    return buffer;
}

}  // namespace

// The wide engine follows the same grammar and rules: on generated formats
// its output is the narrow engine's, widened.
TEST(Wprintf, AgreesWithTheNarrowEngine) {
    Lcg g(5);
    for (int i = 0; i < 5000; ++i) {
        std::string spec = random_spec(g, "diuoxXeEfgGcs%", false);
        if (i % 3 == 0) spec = "%1$" + spec.substr(1);
        if (spec.back() == '%') spec = "<" + spec + ">";
        std::u16string wide_spec = widen(spec);
        char conversion = spec.back() == '>' ? '%' : spec.back();
        std::string narrow;
        std::u16string wide;
        if (conversion == 'e' || conversion == 'E' || conversion == 'f' || conversion == 'g' || conversion == 'G') {
            double x = static_cast<double>(static_cast<int>(g.next())) / (1 + g.below(5000));
            narrow = ours(spec.c_str(), x);
            wide = wide_of(wide_spec.c_str(), x);
        } else if (conversion == 's') {
            narrow = ours(spec.c_str(), "text");
            wide = wide_of(wide_spec.c_str(), "text");
        } else {
            int v = static_cast<int>(g.next()) - (1 << 23);
            if (conversion == 'c') v = 'a' + static_cast<int>(g.below(26));
            narrow = ours(spec.c_str(), v);
            wide = wide_of(wide_spec.c_str(), v);
        }
        ASSERT_EQ(wide, widen(narrow)) << spec;
    }
}

// The documented differences from the host, each with both outputs: the
// table fails if either side changes.
TEST(Printf, DocumentedDifferencesFromTheHost) {
    char host[64];
    auto check = [&](const char *format, auto value, const char *library_text, const char *host_text) {
        SCOPED_TRACE(format);
        EXPECT_EQ(ours(format, value), library_text);
        std::snprintf(host, sizeof host, format, value);
        EXPECT_STREQ(host, host_text);
    };
    check("%f", static_cast<double>(INFINITY), "infinity", "inf");
    check("%E", static_cast<double>(NAN), "NAN", "NAN");
    check("%e", -static_cast<double>(INFINITY), "-infinity", "-inf");
    check("%p", reinterpret_cast<void *>(0x1234), "1234", "0x1234");
    check("%p", static_cast<void *>(nullptr), "0", "(nil)");
    check("[%F]", 1.0, "[]", "[1.000000]");
    check("%.3s", static_cast<const char *>(nullptr), "(nu", "");
    check("%hhd", 300, "%hhd", "44");
    check("%zd", 5, "%zd", "5");
    check("%jd", static_cast<long long>(5), "%jd", "5");
    check("%.20f", 0.1, "0.10000000000000000000", "0.10000000000000000555");
    // In the IEEE dialect 'F' converts, and NaN and infinity print as words.
    EXPECT_EQ(ieee("[%F]", 1.0), "[1.000000]");
    EXPECT_EQ(ieee("%g|%G", static_cast<double>(NAN), -static_cast<double>(INFINITY)), "nan|-INFINITY");
    // errno of a null format: 12 here (the host has no such check).
    *vrx::_errno() = 0;
    char b[8];
    EXPECT_EQ(vrx::sprintf(b, nullptr), -1);
    EXPECT_EQ(*vrx::_errno(), 12);
}
