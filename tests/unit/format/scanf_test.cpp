// The input scanning engine through its string sources: the conversions,
// the results at a mismatch and at the end of input, positional pointers,
// saturation, the faults of bad formats and long fields, and a comparison
// with the host's sscanf on generated integer fields.
//
// Documented differences from the host (not compared):
// - Integers beyond the target's range saturate at 32 bits ('h' values are
//   then narrowed); the host's 'h' conversions wrap.
// - '[' has no ranges: '-' stands for itself.
// - The ANSI dialect reads no NaN or infinity words; 'F' is not a
//   conversion there.
// - A floating field stops at 4949 characters.
// - '%3c' with fewer than three characters left is the end of the input
//   (no assignment); the host assigns the characters there are.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "format/numeric.h"
#include "format/scanf_engine.h"
#include "format/stdio_format.h"
#include "format_test_support.h"
#include "test_runtime.h"

namespace {

const vrx_test::RuntimeUp runtime_up;
using format_test::Lcg;

TEST(Scanf, FieldsAndResults) {
    int i = 0, j = 0;
    char s[16] = {};
    EXPECT_EQ(vrx::sscanf("12 abc", "%d%s", &i, s), 2);
    EXPECT_EQ(i, 12);
    EXPECT_STREQ(s, "abc");
    EXPECT_EQ(vrx::sscanf("12 abc", "%d%d", &i, &j), 1);
    EXPECT_EQ(vrx::sscanf("", "%d", &i), -1);
    EXPECT_EQ(vrx::sscanf("   ", "%d", &i), -1);
    EXPECT_EQ(vrx::sscanf("x", "%d", &i), 0);
    EXPECT_EQ(vrx::sscanf("abc", "abc%d", &i), -1);
    EXPECT_EQ(vrx::sscanf("abd", "abc%d", &i), 0);
    EXPECT_EQ(vrx::sscanf("5 % 6", "%d %% %d", &i, &j), 2);
    EXPECT_EQ(j, 6);
    char c[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(vrx::sscanf("abc", "%2c", c), 1);
    EXPECT_EQ(std::string(c, 4), "abxx");
    EXPECT_EQ(vrx::sscanf("a", "%2c", c), -1);  // exactly the width, or the end
    EXPECT_EQ(vrx::sscanf("ab", "%*c%c", c), 1);
    EXPECT_EQ(c[0], 'b');
    EXPECT_EQ(vrx::sscanf("a-z]", "%[a-z]", s), 1);
    EXPECT_STREQ(s, "a-z");
    EXPECT_EQ(vrx::sscanf("]]x", "%[]]", s), 1);
    EXPECT_STREQ(s, "]]");
    EXPECT_EQ(vrx::sscanf("abc def", "%[^ ]", s), 1);
    EXPECT_STREQ(s, "abc");
    EXPECT_EQ(vrx::sscanf("0x1A", "%i", &i), 1);
    EXPECT_EQ(i, 26);
    EXPECT_EQ(vrx::sscanf("017", "%i", &i), 1);
    EXPECT_EQ(i, 15);
    int n = -1;
    EXPECT_EQ(vrx::sscanf("-0x10 0xg", "%x %x%n", &i, &j, &n), 2);
    EXPECT_EQ(i, -16);
    EXPECT_EQ(j, 0);
    EXPECT_EQ(n, 8);  // a prefix without digits is 0, its 'x' taken
    EXPECT_EQ(vrx::sscanf("12345", "%3d%d", &i, &j), 2);
    EXPECT_EQ(i, 123);
    EXPECT_EQ(j, 45);
    EXPECT_EQ(vrx::sscanf("-5", "%1d", &i), 0);  // the sign takes the only place
    void *p = nullptr;
    EXPECT_EQ(vrx::sscanf("1a2B", "%p", &p), 1);
    EXPECT_EQ(p, reinterpret_cast<void *>(0x1a2b));
    n = -1;
    EXPECT_EQ(vrx::sscanf("ab cd", "%s%n", s, &n), 1);
    EXPECT_EQ(n, 2);
    short h = 0;
    long long ll = 0;
    EXPECT_EQ(vrx::sscanf("-7 123456789012", "%hd%lld", &h, &ll), 2);
    EXPECT_EQ(h, -7);
    EXPECT_EQ(ll, 123456789012LL);
    i = 9;
    s[0] = 'q';
    EXPECT_EQ(vrx::sscanf("77", "%0d%0s", &i, s), 2);  // width 0 reads nothing
    EXPECT_EQ(i, 0);
    EXPECT_STREQ(s, "");
    EXPECT_EQ(vrx::sscanf("y5", "%y%d", &i), 1);  // an unknown letter matches itself
    EXPECT_EQ(i, 5);
}

TEST(Scanf, SaturatingIntegers) {
    int i = 0;
    EXPECT_EQ(vrx::sscanf("99999999999", "%d", &i), 1);
    EXPECT_EQ(i, 2147483647);
    EXPECT_EQ(vrx::sscanf("-99999999999", "%d", &i), 1);
    EXPECT_EQ(i, -2147483647 - 1);
    unsigned u = 0;
    EXPECT_EQ(vrx::sscanf("99999999999", "%u", &u), 1);
    EXPECT_EQ(u, 4294967295u);
    short h = 0;
    EXPECT_EQ(vrx::sscanf("99999999999", "%hd", &h), 1);
    EXPECT_EQ(h, -1);  // 2147483647 narrowed
    long long ll = 0;
    EXPECT_EQ(vrx::sscanf("99999999999999999999999", "%lld", &ll), 1);
    EXPECT_EQ(ll, 9223372036854775807LL);
    // A long field of leading zeros is still the small number it spells, and
    // one of many digits saturates, without overrunning the field buffer.
    std::string zeros(500, '0');
    EXPECT_EQ(vrx::sscanf((zeros + "42").c_str(), "%d", &i), 1);
    EXPECT_EQ(i, 42);
    std::string nines(500, '9');
    EXPECT_EQ(vrx::sscanf(nines.c_str(), "%x", &u), 1);
    EXPECT_EQ(u, 4294967295u);
}

TEST(Scanf, Floating) {
    float f = 0;
    double d = 0;
    long double ld = 0;
    EXPECT_EQ(vrx::sscanf("1.5 -2.25e2 3e-1x", "%f%lf%Lf", &f, &d, &ld), 3);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(d, -225.0);
    EXPECT_EQ(ld, vrx::_atold("3e-1"));
    EXPECT_EQ(vrx::_sscanfieee("inf", "%lf", &d), 1);
    EXPECT_TRUE(std::isinf(d));
    EXPECT_EQ(vrx::_sscanfieee("-Infinity", "%lf", &d), 1);
    EXPECT_TRUE(std::isinf(d) && d < 0);
    EXPECT_EQ(vrx::_sscanfieee("NaN", "%lf", &d), 1);
    EXPECT_TRUE(std::isnan(d));
    EXPECT_EQ(vrx::_sscanfieee("infin", "%lf", &d), 0);
    EXPECT_EQ(vrx::sscanf("nan", "%lf", &d), 0);
    EXPECT_EQ(vrx::sscanf("inf", "%lf", &d), 0);
    EXPECT_EQ(vrx::sscanf("1.5", "%F", &d), 0);  // 'F' is text in this dialect
    EXPECT_EQ(vrx::_sscanfieee("1.5", "%lF", &d), 1);
    EXPECT_EQ(d, 1.5);
    int rest = 0;
    EXPECT_EQ(vrx::sscanf("12345", "%3lf%d", &d, &rest), 2);
    EXPECT_EQ(d, 123.0);
    EXPECT_EQ(rest, 45);
    EXPECT_EQ(vrx::sscanf(".", "%lf", &d), 0);
    EXPECT_EQ(vrx::sscanf("1e", "%lf", &d), 1);
    EXPECT_EQ(d, 1.0);
    *vrx::xdata::__ms_ld = 1;
    d = 0;
    EXPECT_EQ(vrx::sscanf("2.5", "%Lf", &d), 1);  // a long double is a double
    *vrx::xdata::__ms_ld = 0;
    EXPECT_EQ(d, 2.5);
}

// A floating field longer than the number buffer ends at the buffer: no
// write past it, and the rest of the digits are the next field.
TEST(Scanf, LongFloatingFieldStopsAtTheBuffer) {
    std::string text = "1" + std::string(6000, '0');
    double d = 0;
    int n = 0;
    EXPECT_EQ(vrx::sscanf(text.c_str(), "%lf%n", &d, &n), 1);
    EXPECT_EQ(n, 4949);
    EXPECT_TRUE(std::isinf(d));
}

// Positional pointers are collected in number order; '%n$*' suppresses.
TEST(Scanf, PositionalPointers) {
    int a = 0, b = 0;
    char s[8] = {};
    EXPECT_EQ(vrx::sscanf("1 2 xy", "%2$d %1$d %3$s", &a, &b, s), 3);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    EXPECT_STREQ(s, "xy");
    EXPECT_EQ(vrx::sscanf("1 2", "%1$*d %1$d", &a), 1);
    EXPECT_EQ(a, 2);
    // More pointers than the frame holds.
    int v[30] = {};
    std::string format;
    std::string input;
    for (int i = 30; i >= 1; --i) format += "%" + std::to_string(i) + "$d ";
    for (int i = 0; i < 30; ++i) input += std::to_string(i) + " ";
    EXPECT_EQ(vrx::sscanf(input.c_str(), format.c_str(), &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7],
                          &v[8], &v[9], &v[10], &v[11], &v[12], &v[13], &v[14], &v[15], &v[16], &v[17], &v[18], &v[19],
                          &v[20], &v[21], &v[22], &v[23], &v[24], &v[25], &v[26], &v[27], &v[28], &v[29]),
              30);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(v[i], 29 - i);
}

// Bad formats end the scan inside the format.
TEST(Scanf, BadFormats) {
    int i = 7;
    char s[8] = "keep";
    EXPECT_EQ(vrx::sscanf("5", "%"), 0);
    EXPECT_EQ(vrx::sscanf("5", "%d%", &i), 1);
    EXPECT_EQ(vrx::sscanf("abc", "%[abc", s), 0);
    EXPECT_STREQ(s, "keep");
    EXPECT_EQ(vrx::sscanf("abc", "%[^", s), 0);
    EXPECT_EQ(vrx::sscanf("5", "%2000000000$d", &i), 0);
    EXPECT_EQ(vrx::sscanf("5", "%99999999999d", &i), 1);
    EXPECT_EQ(i, 5);
    EXPECT_EQ(vrx::sscanf("5", nullptr), 0);
    EXPECT_EQ(vrx::sscanf(nullptr, "%d", &i), -1);
}

TEST(Scanf, WideForms) {
    int i = 0;
    char s[8] = {};
    char16_t w[8] = {};
    char16_t wc = 0;
    EXPECT_EQ(vrx::_swscanfansi(u"42 ab cd e", u"%d %s %S %C", &i, s, w, &wc), 4);
    EXPECT_EQ(i, 42);
    EXPECT_STREQ(s, "ab");
    EXPECT_EQ(std::u16string(w), u"cd");
    EXPECT_EQ(wc, u'e');
    double d = 0;
    EXPECT_EQ(vrx::_swscanfieee(u" -infinity", u"%lf", &d), 1);
    EXPECT_TRUE(std::isinf(d) && d < 0);
    EXPECT_EQ(vrx::_swscanfansi(u"xyz", u"%l[xy]", w), 1);
    EXPECT_EQ(std::u16string(w), u"xy");
    EXPECT_EQ(vrx::sscanf("ab", "%ls", w), 1);
    EXPECT_EQ(std::u16string(w), u"ab");
}

// Integer fields of every conversion, width and length within range: the
// host's values and counts exactly.
TEST(Scanf, IntegersAgreeWithTheHost) {
    Lcg g(7);
    const char *conversions = "diuoxX";
    for (int k = 0; k < 20000; ++k) {
        char conversion = conversions[g.below(6)];
        std::string spec = "%";
        if (g.below(3) == 0) spec += std::to_string(1 + g.below(12));
        bool ll = g.below(3) == 0;
        if (ll) spec += "ll";
        spec += conversion;
        spec += "%n";
        // A value in range of the target, printed in the conversion's base.
        long long v = static_cast<long long>((static_cast<std::uint64_t>(g.next()) << 24) ^ g.next());
        if (!ll) v = static_cast<int>(v);
        if (conversion != 'd' && conversion != 'i' && v < 0) v = -v;
        char text[64];
        const char *forms[] = {"%lld", "%llo", "%#llo", "%llx", "%#llX"};
        const char *form = forms[0];
        if (conversion == 'o') form = forms[1 + g.below(2)];
        if (conversion == 'x' || conversion == 'X') form = forms[3 + g.below(2)];
        if (conversion == 'i' && v >= 0) form = forms[g.below(5)];
        std::snprintf(text, sizeof text, form, v);
        std::string input = std::string(g.below(3), ' ') + text + (g.below(2) ? "z" : "");
        long long host = 0, mine = 0;
        int host_n = -1, mine_n = -1;
        int host_r = std::sscanf(input.c_str(), spec.c_str(), &host, &host_n);
        int mine_r = vrx::sscanf(input.c_str(), spec.c_str(), &mine, &mine_n);
        if (!ll) {
            host = static_cast<int>(host);
            mine = static_cast<int>(mine);
        }
        ASSERT_EQ(mine_r, host_r) << spec << " '" << input << "'";
        ASSERT_EQ(mine, host) << spec << " '" << input << "'";
        ASSERT_EQ(mine_n, host_n) << spec << " '" << input << "'";
    }
}

// Floating fields: the value _atofieee gives for the same text.
TEST(Scanf, FloatingFieldsConvertAsTheText) {
    Lcg g(11);
    for (int k = 0; k < 5000; ++k) {
        char text[64];
        double x = static_cast<double>(static_cast<int>(g.next())) * std::pow(10.0, static_cast<int>(g.below(40)) - 20);
        std::snprintf(text, sizeof text, g.below(2) ? "%.17g" : "%.6e", x);
        double mine = 0;
        ASSERT_EQ(vrx::sscanf(text, "%lf", &mine), 1) << text;
        ASSERT_EQ(mine, vrx::strtod(text, nullptr)) << text;
    }
}

}  // namespace

namespace {

// A source given as two routines over a string, as the stream sources are.
struct Cursor {
    const char *at;
};
int cursor_get(void *c) {
    auto *cursor = static_cast<Cursor *>(c);
    return *cursor->at == '\0' ? -1 : static_cast<unsigned char>(*cursor->at++);
}
void cursor_unget(void *c, int) { --static_cast<Cursor *>(c)->at; }

int routine_scan(const char *text, const char *format, ...) {
    Cursor cursor{text};
    va_list args;
    va_start(args, format);
    int r = vrx::fmt::scan_input(vrx::fmt::Source{cursor_get, cursor_unget, &cursor}, format, args,
                                 vrx::fmt::Dialect::ieee);
    va_end(args);
    return r;
}

}  // namespace

// Through routines the engine reads and gives back exactly as through a
// string.
TEST(Scanf, RoutineSourceReadsAsAString) {
    int i = 0, j = 0, n = 0;
    char s[8] = {};
    double d = 0;
    EXPECT_EQ(routine_scan(" 12abc 0x1f inf", "%d%3s %i %lf%n", &i, s, &j, &d, &n), 4);
    EXPECT_EQ(i, 12);
    EXPECT_STREQ(s, "abc");
    EXPECT_EQ(j, 31);
    EXPECT_EQ(n, 15);
    EXPECT_TRUE(std::isinf(d));
    EXPECT_EQ(routine_scan("", "%d", &i), -1);
    EXPECT_EQ(routine_scan("x", "%d", &i), 0);
}

// Mixed formats of text conversions, literals and white space on generated
// input: the host's result, stored values and counts (scansets without
// '-', whose ranges are a host extension).
TEST(Scanf, MixedFormatsAgreeWithTheHost) {
    Lcg g(3);
    const char *pieces[] = {"%d", "%s", "%1c", "%[ab]", "%[^ ]", "%2s", " ", "x", "%*d", "%n", "%c", "%4d", "%u"};
    const char alphabet[] = "ab 12-x\t+9";
    for (int k = 0; k < 20000; ++k) {
        std::string format;
        int count = 1 + static_cast<int>(g.below(4));
        for (int i = 0; i < count; ++i) format += pieces[g.below(13)];
        std::string input;
        for (int i = 0, n = static_cast<int>(g.below(12)); i < n; ++i) input += alphabet[g.below(10)];
        // Every conversion gets its own zeroed slot, large enough for any field.
        char mine[4][32] = {};
        char host[4][32] = {};
        int r_mine = vrx::sscanf(input.c_str(), format.c_str(), mine[0], mine[1], mine[2], mine[3]);
        int r_host = std::sscanf(input.c_str(), format.c_str(), host[0], host[1], host[2], host[3]);
        ASSERT_EQ(r_mine, r_host) << "'" << format << "' on '" << input << "'";
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(std::memcmp(mine[i], host[i], sizeof mine[i]), 0)
                << "'" << format << "' on '" << input << "' slot " << i;
    }
}
