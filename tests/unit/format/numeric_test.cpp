// Text to floating point and the digit generator: the edge cases, the error
// rules, and comparisons with the host C library on generated inputs.
//
// Documented differences from the host:
// - The decimal-to-binary step is not correctly rounded: it rounds the 22
//   leading digits and the two power-of-ten factors in extended precision,
//   so its result lies within 4 units in the last place of the extended
//   format of the exact value (checked below against the host's strtold),
//   and a double result is the host's or one of its two neighbours (checked).
// - Digits beyond 21 significant ones only count in the exponent.
// - strtod reads no hexadecimal forms and no NaN or infinity words (the
//   ieee forms read the words).
// - The digit generator produces only the digits the source precision
//   supports; the digits agree with the host's exact ones where the host's
//   exact expansion is not within the generator's uncertainty of a rounding
//   boundary (checked), and after that come zeros.
#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "format/numeric.h"
#include "format_test_support.h"
#include "runtime/runtime_data.h"
#include "runtime/thread_data.h"
#include "test_runtime.h"

namespace {

// The runtime (heap, character tables) comes up before the first test.
const vrx_test::RuntimeUp runtime_up;

int &err() { return *vrx::_errno(); }

// One unit in the last place of an extended value (the host's long double
// functions take a different argument size, so none is called with one).
long double ulp_of(long double x) {
    struct {
        std::uint64_t mantissa;
        std::uint16_t exponent;
    } bits{};
    std::memcpy(&bits, &x, 10);
    int e = (bits.exponent & 0x7FFF) - 16383 - 63;
    long double u = 1.0L;
    for (; e > 0; --e) u *= 2;
    for (; e < 0; ++e) u /= 2;
    return u;
}

using format_test::Lcg;

TEST(Strtod, EdgeCases) {
    struct {
        const char *text;
        bool ieee;
        double value;
        int end;
        int error;
    } cases[] = {
        {"  -1.5e3xyz", false, -1500.0, 8, 0},
        {"1e", false, 1.0, 1, 0},
        {"1e+", false, 1.0, 1, 0},
        {".", false, 0.0, 0, 0},
        {".5", false, 0.5, 2, 0},
        {"5.", false, 5.0, 2, 0},
        {"-", false, 0.0, 0, 0},
        {"inf", false, 0.0, 0, 0},
        {"nan", false, 0.0, 0, 0},
        {"-Infinity", true, -HUGE_VAL, 9, 0},
        {"INFINITE", true, HUGE_VAL, 3, 0},
        {"infx", true, HUGE_VAL, 3, 0},
        {"in", true, 0.0, 0, 0},
        {"1e999", false, HUGE_VAL, 5, 2},
        {"-1e999", false, -HUGE_VAL, 6, 2},
        {"1e-999", false, 0.0, 6, 2},
        {"1e-320", false, 1e-320, 6, 2},
        {"1e400000000000", false, HUGE_VAL, 14, 2},
        {"1e-400000000000", false, 0.0, 15, 2},
        {"0e400000000000", false, 0.0, 14, 0},
        {"000000000000000000000000000001", false, 1.0, 30, 0},
        {"0.000000000000000000000000000001", false, 1e-30, 32, 0},
        {"1.7976931348623157e308", false, DBL_MAX, 22, 0},
        {"2.2250738585072014e-308", false, DBL_MIN, 23, 0},
        {"123456789012345678901234567890", false, 1.2345678901234568e29, 30, 0},
        {" \t\n+0.25", false, 0.25, 8, 0},
        {"0x10", false, 0.0, 1, 0},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.text);
        err() = 0;
        char *end = nullptr;
        double v = c.ieee ? vrx::_strtodieee(c.text, &end) : vrx::strtod(c.text, &end);
        EXPECT_EQ(v, c.value);
        EXPECT_EQ(end - c.text, c.end);
        EXPECT_EQ(err(), c.error);
    }
    char *end = nullptr;
    double nan = vrx::_strtodieee("-nAn(", &end);
    EXPECT_TRUE(std::isnan(nan));
    EXPECT_TRUE(std::signbit(nan));
    EXPECT_EQ(std::string(end), "(");
}

TEST(Strtod, NoErrorFormsLeaveErrnoAlone) {
    err() = 77;
    EXPECT_EQ(vrx::atof("1e999"), HUGE_VAL);
    EXPECT_EQ(vrx::_atofieee("-1e-999"), 0.0);
    EXPECT_EQ(vrx::_atold("1e99999"), HUGE_VALL);
    EXPECT_EQ(err(), 77);
    EXPECT_TRUE(std::isinf(vrx::_atofieee("INF")));
    EXPECT_EQ(vrx::atof("INF"), 0.0);
    char *end;
    err() = 0;
    EXPECT_EQ(vrx::strtold("1e4000", &end), 1e4000L);
    EXPECT_EQ(err(), 0);
    EXPECT_EQ(vrx::strtold("1e5000", &end), HUGE_VALL);
    EXPECT_EQ(err(), 2);
    EXPECT_TRUE(std::isinf(vrx::strtold("infinity", &end)));
}

TEST(Strtod, WideFormsReadAsTheNarrow) {
    const char16_t text[] = u"  -2.5e-3rest";
    char16_t *end;
    EXPECT_EQ(vrx::wcstod(text, &end), -2.5e-3);
    EXPECT_EQ(end - text, 9);
    const char16_t word[] = u"Infinity";
    EXPECT_EQ(vrx::wcstod(word, &end), 0.0);
    EXPECT_EQ(end, word);
    EXPECT_EQ(vrx::_wcstodieee(word, &end), HUGE_VAL);
    EXPECT_EQ(end - word, 8);
    EXPECT_EQ(vrx::wcstold(u"1e-10", &end), 1e-10L);
}

// Forty digits convert from their leading significant ones; the others only
// count in the exponent.
TEST(Strtod, LongDigitStringsKeepTheLeadingDigits) {
    std::string forty(40, '7');
    long double a = vrx::strtold(forty.c_str(), nullptr);
    std::string kept = std::string(21, '7') + std::string(19, '0');
    EXPECT_EQ(a, vrx::strtold(kept.c_str(), nullptr));
    std::string more = std::string(21, '7') + std::string(19, '9');
    EXPECT_EQ(a, vrx::strtold(more.c_str(), nullptr));
}

// The classic hard cases: values next to halfway points between doubles.
TEST(Strtod, HardCasesWithinOneUnit) {
    const char *texts[] = {
        "2.2250738585072011e-308", "2.2250738585072012e-308", "4.9406564584124654e-324",
        "1.7976931348623158e308",  "9007199254740993",        "9007199254740992.5",
        "0.1",                     "0.3",                     "8.533e+68",
        "4.1006e-184",             "9.998e+307",              "9.9538452227e-280",
        "6.47660115e-260",         "7.4e+47",                 "5.92e+48",
        "7.35e+66",                "8.32116e+55",             "2.4703282292062327e-324",
        "2.4703282292062328e-324", "1.00000005960464477550",  "7.038531e-26",
        "3.518437208883201171875e13",
    };
    for (const char *t : texts) {
        SCOPED_TRACE(t);
        double ours = vrx::strtod(t, nullptr);
        double host = std::strtod(t, nullptr);
        if (ours != host) {
            EXPECT_EQ(std::nextafter(host, ours), ours);
        }
    }
}

std::string random_decimal(Lcg &g) {
    std::string s;
    if (g.below(2)) s += '-';
    int digits = 1 + static_cast<int>(g.below(25));
    int point = static_cast<int>(g.below(static_cast<std::uint32_t>(digits + 1)));
    for (int i = 0; i < digits; ++i) {
        if (i == point && i != 0) s += '.';
        s += static_cast<char>('0' + g.below(10));
    }
    s += 'e';
    s += std::to_string(static_cast<int>(g.below(640)) - 330);
    return s;
}

// Random decimal text: the extended result lies within 4 units in the last
// place of the correctly rounded one; the double result is the host's or
// next to it.
TEST(Strtod, RandomTextAgainstHost) {
    Lcg g(12345);
    int differ = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string s = random_decimal(g);
        SCOPED_TRACE(s);
        long double ours = vrx::strtold(s.c_str(), nullptr);
        long double host = std::strtold(s.c_str(), nullptr);
        if (host != 0 && std::isfinite(host)) {
            long double diff = ours > host ? ours - host : host - ours;
            ASSERT_LE(diff, 4 * ulp_of(host));
        }
        double d = vrx::strtod(s.c_str(), nullptr);
        double hd = std::strtod(s.c_str(), nullptr);
        if (d != hd) {
            ++differ;
            ASSERT_EQ(std::nextafter(hd, d), d);
        }
    }
    // Not correctly rounded, but nearly always the same double.
    EXPECT_LT(differ, 40);
}

// The control word and flags are the caller's again after a conversion: a
// program that unmasks overflow takes no signal for the flag strtod raised.
TEST(Strtod, LeavesTheFloatingPointStateAsItWas) {
    unsigned short before = 0;
    __asm__ volatile("fnclex\n\tfnstcw %0" : "=m"(before));
    unsigned short unmasked = static_cast<unsigned short>(before & ~0x08);
    __asm__ volatile("fldcw %0" : : "m"(unmasked));
    double v = vrx::strtod("1e999", nullptr);
    unsigned short status = 0;
    unsigned short control = 0;
    __asm__ volatile("fnstsw %0\n\tfnstcw %1" : "=m"(status), "=m"(control));
    __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(before));
    EXPECT_EQ(v, HUGE_VAL);
    EXPECT_EQ(status & 0x3F, 0);
    EXPECT_EQ(control, unmasked);

    // A caller's own flag (precision, from an inexact product) survives the
    // conversion, and the conversion's overflow does not.
    unsigned short callers = 0;
    __asm__ volatile("fnclex\n\tfldpi\n\tfldl2t\n\tfmulp\n\tfstp %%st(0)\n\tfnstsw %0" : "=m"(callers) : : "st");
    ASSERT_EQ(callers & 0x3F, 0x20);
    __asm__ volatile("fldcw %0" : : "m"(unmasked));
    v = vrx::strtod("1e999", nullptr);
    EXPECT_EQ(vrx::strtod("1e-400", nullptr), 0.0);
    __asm__ volatile("fnstsw %0\n\tfnstcw %1" : "=m"(status), "=m"(control));
    __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(before));
    EXPECT_EQ(v, HUGE_VAL);
    EXPECT_EQ(status & 0x3F, 0x20);
    EXPECT_EQ(control, unmasked);
}

std::string ecvt(double x, int n, int *decpt, int *sign) { return vrx::_ecvt(x, n, decpt, sign); }
std::string fcvt(double x, int n, int *decpt, int *sign) { return vrx::_fcvt(x, n, decpt, sign); }

TEST(Ecvt, EdgeCases) {
    int decpt;
    int sign;
    EXPECT_EQ(ecvt(0.0, 5, &decpt, &sign), "00000");
    EXPECT_EQ(decpt, 0);
    EXPECT_EQ(sign, 0);
    EXPECT_EQ(ecvt(-1.0, 3, &decpt, &sign), "100");
    EXPECT_EQ(decpt, 1);
    EXPECT_EQ(sign, 1);
    ecvt(-0.0, 2, &decpt, &sign);
    EXPECT_EQ(sign, 1);
    EXPECT_EQ(fcvt(1.25, 1, &decpt, &sign), "12");
    EXPECT_EQ(decpt, 1);
    EXPECT_EQ(fcvt(1.35, 1, &decpt, &sign), "14");
    EXPECT_EQ(ecvt(9.96, 2, &decpt, &sign), "10");
    EXPECT_EQ(decpt, 2);
    EXPECT_EQ(fcvt(9.96, 1, &decpt, &sign), "100");
    EXPECT_EQ(decpt, 2);
    EXPECT_EQ(ecvt(NAN, 4, &decpt, &sign), "NAN");
    EXPECT_EQ(ecvt(-INFINITY, 4, &decpt, &sign), "INFINITY");
    EXPECT_EQ(sign, 1);
    EXPECT_EQ(decpt, 0);
    EXPECT_EQ(ecvt(1e-320, 3, &decpt, &sign), "100");  // 9.99988...e-321
    EXPECT_EQ(decpt, -319);
    EXPECT_EQ(ecvt(DBL_MAX, 5, &decpt, &sign), "17977");
    EXPECT_EQ(decpt, 309);
    // Beyond the precision the digits are zeros.
    EXPECT_EQ(ecvt(0.1, 25, &decpt, &sign), "1000000000000000000000000");
    EXPECT_EQ(ecvt(1.0 / 3, 20, &decpt, &sign), "33333333333333330000");
}

// The rounding of requests whose places hold no digit: 0.006 to two places
// is 0.01, 0.6 to none is 1.
TEST(Ecvt, FractionModeRoundsWhenNoDigitIsInside) {
    int decpt;
    int sign;
    EXPECT_EQ(fcvt(0.006, 2, &decpt, &sign), "1");
    EXPECT_EQ(decpt, -1);
    EXPECT_EQ(fcvt(0.6, 0, &decpt, &sign), "1");
    EXPECT_EQ(decpt, 1);
    EXPECT_EQ(fcvt(0.5, 0, &decpt, &sign), "");  // the tie goes to the even 0
    EXPECT_EQ(fcvt(0.004, 2, &decpt, &sign), "");
    EXPECT_EQ(decpt, -2);
    EXPECT_EQ(fcvt(0.0004, 2, &decpt, &sign), "");
}

// The buffer holds 342 digits: longer requests are cut, negative counts ask
// for nothing, and the carry of all nines stays inside the cap.
TEST(Ecvt, RequestsStayInsideTheBuffer) {
    int decpt;
    int sign;
    std::string s = ecvt(1.5, 100000, &decpt, &sign);
    EXPECT_EQ(s.size(), 342u);
    EXPECT_EQ(s.substr(0, 3), "150");
    EXPECT_EQ(fcvt(2.5, -5, &decpt, &sign), "2");
    EXPECT_EQ(ecvt(2.5, -5, &decpt, &sign), "");
    s = fcvt(1e300, 100, &decpt, &sign);
    EXPECT_EQ(s.size(), 342u);
    s = fcvt(0.99999999999999999, 342, &decpt, &sign);
    EXPECT_EQ(s.size(), 342u);
    EXPECT_EQ(s[0], '1');
    s = fcvt(9.9999999999999999e20, 321, &decpt, &sign);
    EXPECT_LE(s.size(), 342u);
}

TEST(Gcvt, Forms) {
    struct {
        double x;
        int n;
        const char *text;
    } cases[] = {
        {100.0, 5, "100."},  {0.05, 1, "5e-02"},    {0.05, 3, "5.e-02"}, {1e100, 3, "1.e+100"},
        {0.0, 5, "0."},      {0.0, 0, "0"},         {-1.5, 4, "-1.5"},   {0.25, 5, "0.25"},
        {123456.0, 3, "1.23e+05"}, {1.0, 1, "1e+00"}, {1e-5, 2, "1.e-05"}, {12.0, 2, "1.2e+01"},
        {99.9, 2, "1.e+02"}, {0.1, 3, "0.1"},       {NAN, 3, "NAN"},     {-INFINITY, 3, "-INFINITY"},
        {1.5, -1, ""},       {3.0, 0, "3e+00"},   {12.0, 3, "12."},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.text);
        char buf[400];
        EXPECT_EQ(vrx::_gcvt(c.x, c.n, buf), buf);
        EXPECT_STREQ(buf, c.text);
    }
}

// The generator's digits against the host's exact ones, on random doubles:
// 17 significant digits lie within the uncertainty (one unit in the last
// place of the double, plus a rounding of the last digit) of the true value,
// and the first 15 agree with the host's correctly rounded ones unless the
// true value is within that uncertainty of the rounding boundary.
TEST(DigitGenerator, RandomDoublesAgainstTheExactValue) {
    Lcg g(777);
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t bits = (static_cast<std::uint64_t>(g.next()) << 40) ^
                             (static_cast<std::uint64_t>(g.next()) << 16) ^ g.next();
        bits &= 0x7FFFFFFFFFFFFFFFull;
        double x;
        std::memcpy(&x, &bits, sizeof x);
        if (!std::isfinite(x) || x == 0) continue;
        int decpt;
        int sign;
        std::string ours = ecvt(x, 17, &decpt, &sign);
        SCOPED_TRACE(ours);
        // The value the digits stand for, read back by the host.
        std::string text = "0." + ours + "e" + std::to_string(decpt);
        long double printed = std::strtold(text.c_str(), nullptr);
        long double ulp = std::fabs(std::nextafter(x, INFINITY) - x);
        ASSERT_LE(std::fabs(printed - static_cast<long double>(x)), 1.5L * ulp + std::fabs(printed) * 1e-17L)
            << std::hex << bits;

        std::string digits15 = ecvt(x, 15, &decpt, &sign);
        char host[64];
        std::snprintf(host, sizeof host, "%.14e", x);
        std::string hd = std::string(1, host[0]) + std::string(host + 2, 14);
        if (digits15 != hd) {
            char exact[80];
            std::snprintf(exact, sizeof exact, "%.40e", x);
            // Digits 16 onwards of the exact value: within the uncertainty
            // of a half-unit boundary of digit 15.
            std::string tail = std::string(exact + 16, 6);
            bool near_half = tail.substr(0, 2) == "49" || tail.substr(0, 2) == "50";
            EXPECT_TRUE(near_half) << exact << " ours " << digits15;
        }
    }
}

// Long doubles: 19 significant digits within the uncertainty of the value.
TEST(DigitGenerator, LongDoublesUseTheirPrecision) {
    char buf[40];
    int decpt;
    int n = vrx::fmt::generate_digits(1.0L / 3, 22, 0, &decpt, buf, vrx::fmt::kLongDoubleBits);
    EXPECT_EQ(n, 22);
    EXPECT_EQ(std::string(buf).substr(0, 18), "333333333333333333");
    EXPECT_EQ(decpt, 0);
    // Read as a double's precision the same value gives zeros sooner.
    n = vrx::fmt::generate_digits(1.0L / 3, 22, 0, &decpt, buf, vrx::fmt::kDoubleBits);
    EXPECT_EQ(std::string(buf).substr(17), "00000");
}

// Exact ties of long doubles and of _fcvt go to the even digit too.
TEST(DigitGenerator, ExactTiesGoToTheEvenDigit) {
    char buf[40];
    int decpt;
    vrx::fmt::generate_digits(999999999999999999.5L, 0, 23, &decpt, buf, vrx::fmt::kLongDoubleBits);
    EXPECT_STREQ(buf, "1000000000000000000");
    EXPECT_EQ(decpt, 19);
    vrx::fmt::generate_digits(1000000000000000000.5L, 0, 23, &decpt, buf, vrx::fmt::kLongDoubleBits);
    EXPECT_STREQ(buf, "1000000000000000000");
    vrx::fmt::generate_digits(99.5L, 2, 0, &decpt, buf, vrx::fmt::kLongDoubleBits);
    EXPECT_STREQ(buf, "10");
    EXPECT_EQ(decpt, 3);
    int sign;
    EXPECT_STREQ(vrx::_fcvt(999.5, 0, &decpt, &sign), "1000");
    EXPECT_STREQ(vrx::_ecvt(98.5, 2, &decpt, &sign), "98");
}

}  // namespace

// The exported texts of NaN and infinity, and the conversions' use of the
// same words.
TEST(NumericTexts, ExportedWords) {
    EXPECT_STREQ(*vrx::xdata::_NAN_STR, "NAN");
    EXPECT_STREQ(*vrx::xdata::_LC_NAN_STR, "nan");
    EXPECT_STREQ(*vrx::xdata::_INFINITY_STR, "INFINITY");
    EXPECT_STREQ(*vrx::xdata::_LC_INFINITY_STR, "infinity");
    EXPECT_STREQ(*vrx::xdata::_INF_STR, "INF");
    EXPECT_STREQ(*vrx::xdata::_LC_INF_STR, "inf");
    EXPECT_EQ(*vrx::xdata::__ms_ld, 0);
    int decpt = 0, sign = 0;
    EXPECT_STREQ(vrx::_ecvt(NAN, 3, &decpt, &sign), *vrx::xdata::_NAN_STR);
    EXPECT_STREQ(vrx::_ecvt(INFINITY, 3, &decpt, &sign), *vrx::xdata::_INFINITY_STR);
}

// The parts of a double read from its bits are those of the same value in
// the extended format: normal, subnormal, zero, infinity and NaN.
TEST(DigitGenerator, DoublePartsAreTheExtendedParts) {
    Lcg g(77);
    std::uint64_t special[] = {0, 1, 0x000FFFFFFFFFFFFFull, 0x0010000000000000ull, 0x7FF0000000000000ull,
                               0x7FF8000000000000ull, 0x8000000000000001ull, 0x3FF0000000000000ull};
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t bits = i < 8 ? special[i]
                                   : (static_cast<std::uint64_t>(g.next()) << 40) ^
                                         (static_cast<std::uint64_t>(g.next()) << 16) ^ g.next();
        if (i % 3 == 0 && i >= 8) bits &= 0x800FFFFFFFFFFFFFull;  // subnormals
        double d;
        std::memcpy(&d, &bits, sizeof d);
        vrx::fmt::ExtendedParts mine = vrx::fmt::double_parts(bits);
        vrx::fmt::ExtendedParts want = vrx::fmt::extended_parts(static_cast<long double>(d));
        if (std::isnan(d)) {
            EXPECT_TRUE(vrx::fmt::is_nan(mine));
            continue;
        }
        ASSERT_EQ(mine.mantissa, want.mantissa) << std::hex << bits;
        ASSERT_EQ(mine.exponent, want.exponent) << std::hex << bits;
        ASSERT_EQ(mine.negative, want.negative) << std::hex << bits;
    }
}
