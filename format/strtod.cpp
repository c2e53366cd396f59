// Text to floating point: the strtod family, narrow and wide, in the
// standard dialect and in the IEEE one that also reads NaN and infinity
// words.
//
// One parser per character width reads the text into significant digits
// and a decimal exponent; the decimal-to-binary step makes the extended
// value; the double forms then round it to double.  Everything runs inside
// one FpuScope (masked exceptions, 64-bit precision); the range errors are
// read from the values.
#include <cstdint>

#include "format/format_locale.h"
#include "format/fpu.h"
#include "format/numeric.h"
#include "runtime/runtime_data.h"

namespace vrx {

namespace fmt {
namespace {

inline constexpr int kErange = 2;

inline bool is_space(char c) { return locale_isspace(static_cast<unsigned char>(c)); }
inline bool is_space(char16_t c) { return locale_iswspace(c); }

template <class Unit>
inline bool is_digit(Unit c) {
    return c >= '0' && c <= '9';
}

template <class Unit>
inline Unit upper_ascii(Unit c) {
    return c >= 'a' && c <= 'z' ? static_cast<Unit>(c - 'a' + 'A') : c;
}

// Length of the word at s if it starts with `word` (compared without regard
// to case), else 0.
template <class Unit>
int match_word(const Unit *s, const char *word) {
    int i = 0;
    for (; word[i] != '\0'; ++i)
        if (upper_ascii(s[i]) != static_cast<Unit>(word[i])) return 0;
    return i;
}

template <class Unit>
long double parse(const Unit *s, const Unit **end, bool words, Range &range) {
    range = Range::none;
    if (end != nullptr) *end = s;
    const Unit point = static_cast<Unit>(static_cast<unsigned char>(locale_decimal_point()[0]));
    const Unit *p = s;
    while (is_space(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';

    if (!is_digit(*p) && !(*p == point && point != 0 && is_digit(p[1]))) {
        if (!words) return 0.0L;
        long double value;
        int length = match_word(p, "NAN");
        if (length != 0) {
            value = __builtin_nanl("");
        } else {
            length = match_word(p, "INFINITY");
            if (length == 0) length = match_word(p, "INF");
            if (length == 0) return 0.0L;
            value = __builtin_infl();
        }
        if (end != nullptr) *end = p + length;
        return negative ? -value : value;
    }

    char digits[kParsedDigitsMax];
    int kept = 0;
    std::int64_t exponent = 0;
    while (*p == '0') ++p;
    for (; is_digit(*p); ++p) {
        if (kept < kParsedDigitsMax)
            digits[kept++] = static_cast<char>(*p);
        else
            ++exponent;
    }
    if (*p == point && point != 0) {
        ++p;
        if (kept == 0)
            for (; *p == '0'; ++p) --exponent;
        for (; is_digit(*p); ++p) {
            if (kept < kParsedDigitsMax) {
                digits[kept++] = static_cast<char>(*p);
                --exponent;
            }
        }
    }
    if (*p == 'e' || *p == 'E') {
        const Unit *q = p + 1;
        bool exponent_negative = false;
        if (*q == '+' || *q == '-') exponent_negative = *q++ == '-';
        if (is_digit(*q)) {
            std::int32_t written = 0;
            for (; is_digit(*q); ++q)
                if (written < kExponentLimit) written = written * 10 + (*q - '0');
            if (written > kExponentLimit) written = kExponentLimit;
            exponent += exponent_negative ? -static_cast<std::int64_t>(written) : written;
            p = q;
        }
    }
    if (end != nullptr) *end = p;

    while (kept > 0 && digits[kept - 1] == '0') {
        --kept;
        ++exponent;
    }
    long double value = 0.0L;
    if (kept > 0) {
        if (exponent >= kExponentLimit) {
            range = Range::overflow;
            value = __builtin_infl();
        } else if (exponent <= -kExponentLimit) {
            range = Range::underflow;
            value = 0.0L;
        } else {
            value = decimal_to_binary(digits, kept, static_cast<std::int32_t>(exponent), range);
        }
    }
    return negative ? -value : value;
}

// The double forms: the extended result rounded to double, with the flags
// of that rounding counted as range errors.
template <class Unit>
double to_double(const Unit *s, Unit **end, bool errors, bool words) {
    FpuScope fpu;
    Range range;
    const Unit *stop;
    long double x = parse(s, &stop, words, range);
    volatile double rounded = static_cast<double>(x);
    double result = rounded;
    // The rounding overflowed when it made a finite value infinite, and
    // underflowed when it lost bits of a value below the smallest normal
    // double.
    long double magnitude = x < 0 ? -x : x;
    if (magnitude != __builtin_infl() && (result == __builtin_inf() || result == -__builtin_inf()))
        range = Range::overflow;
    else if (magnitude != 0.0L && magnitude < 0x1p-1022L && static_cast<long double>(result) != x)
        range = Range::underflow;
    if (end != nullptr) *end = const_cast<Unit *>(stop);
    if (errors && range != Range::none) set_errno(kErange);
    return result;
}

template <class Unit>
long double to_long_double(const Unit *s, Unit **end, bool errors) {
    FpuScope fpu;
    Range range;
    const Unit *stop;
    long double x = parse(s, &stop, true, range);
    if (end != nullptr) *end = const_cast<Unit *>(stop);
    if (errors && range != Range::none) set_errno(kErange);
    return x;
}

}  // namespace

long double parse_extended(const char *s, const char **end, bool words, Range &range) {
    return parse(s, end, words, range);
}
long double parse_extended(const char16_t *s, const char16_t **end, bool words, Range &range) {
    return parse(s, end, words, range);
}

}  // namespace fmt

double strtod(const char *s, char **end) { return fmt::to_double(s, end, true, false); }
double _strtodieee(const char *s, char **end) { return fmt::to_double(s, end, true, true); }
double atof(const char *s) { return fmt::to_double<char>(s, nullptr, false, false); }
double _atofieee(const char *s) { return fmt::to_double<char>(s, nullptr, false, true); }
long double strtold(const char *s, char **end) { return fmt::to_long_double(s, end, true); }
long double _atold(const char *s) { return fmt::to_long_double<char>(s, nullptr, false); }
double wcstod(const char16_t *s, char16_t **end) { return fmt::to_double(s, end, true, false); }
double _wcstodieee(const char16_t *s, char16_t **end) { return fmt::to_double(s, end, true, true); }
long double wcstold(const char16_t *s, char16_t **end) { return fmt::to_long_double(s, end, true); }

}  // namespace vrx
