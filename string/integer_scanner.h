// The integer scanner of the strtol family, shared with the scanf engines.
//
// scan_integer reads an optional sign, the radix prefix and the digits of an
// integer into an unsigned magnitude, noting overflow; it skips no white
// space and sets no errno, so each caller applies its own rules: strtol and
// its relatives skip the locale's white space first, reject an invalid radix
// with EDOM and report overflow with ERANGE (finish_signed and
// finish_unsigned); the scanf engines give it the field width and saturate
// silently.
//
// Byte text is read through the C-locale digit tables, so the digits do not
// change with the locale; wide text through the current locale's
// wide-character methods.
#ifndef VRX_STRING_INTEGER_SCANNER_H
#define VRX_STRING_INTEGER_SCANNER_H

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "nls/char_tables.h"

namespace vrx {

// The value a unit stands for as a digit, or kNotADigit.
inline constexpr int kNotADigit = 99;

struct ByteText {
    using Unit = char;
    static bool space(Unit c) { return (ctype_of(static_cast<unsigned char>(c)) & kCtSpace) != 0; }
    static bool xdigit(Unit c) { return ((*string_locale.c_ctype)[static_cast<unsigned char>(c)] & kCtXdigit) != 0; }
    static int digit(Unit c) {
        auto b = static_cast<unsigned char>(c);
        std::uint16_t mask = (*string_locale.c_ctype)[b];
        if (mask & kCtDigit) return b - '0';
        if (mask & kCtAlpha) return (*string_locale.c_tolower)[b] - 87;
        return kNotADigit;
    }
};

struct WideText {
    using Unit = char16_t;
    static bool space(Unit c) { return string_locale.iswspace(c); }
    static bool xdigit(Unit c) { return string_locale.iswxdigit(c); }
    static int digit(Unit c) {
        int v = kNotADigit;
        if (string_locale.iswdigit(c))
            v = static_cast<int>(c) - '0';
        else if (string_locale.iswalpha(c))
            v = static_cast<int>(string_locale.towlower(c)) - 87;
        return v < 0 || v > 36 ? kNotADigit : v;
    }
};

inline constexpr bool valid_scan_radix(int radix) { return radix == 0 || (radix >= 2 && radix <= 36); }

template <class U>
struct IntegerScan {
    U magnitude;
    std::size_t length;  // units taken; 0 when no digit was found
    bool negative;
    bool overflow;  // the magnitude did not fit in U (magnitude is then meaningless)
};

// Scans at most `width` units of `s` (the text ends earlier at its first
// unit that is not part of the number): an optional sign, then digits in
// `radix`.  Radix 0 takes the radix from the prefix ("0x" or "0X" followed
// by a hexadecimal digit: 16; '0': 8; otherwise 10); radix 16 skips the same
// prefix.  `radix` must satisfy valid_scan_radix.
template <class Text, class U>
IntegerScan<U> scan_integer(const typename Text::Unit *s, int radix,
                            std::size_t width = std::numeric_limits<std::size_t>::max()) {
    static_assert(std::is_unsigned_v<U>);
    using Unit = typename Text::Unit;
    auto at = [&](std::size_t i) -> Unit { return i < width ? s[i] : Unit{0}; };
    IntegerScan<U> r{0, 0, false, false};
    std::size_t i = 0;
    if (at(0) == '-' || at(0) == '+') {
        r.negative = at(0) == '-';
        i = 1;
    }
    bool seen = false;
    bool prefix = at(i) == '0' && (at(i + 1) == 'x' || at(i + 1) == 'X') && Text::xdigit(at(i + 2));
    if (radix == 0) {
        if (prefix) {
            radix = 16;
            i += 2;
        } else if (at(i) == '0') {
            radix = 8;
            ++i;
            seen = true;
        } else {
            radix = 10;
        }
    } else if (radix == 16 && prefix) {
        i += 2;
    }
    const U max = std::numeric_limits<U>::max();
    const U limit = max / static_cast<U>(radix);
    const U last = max % static_cast<U>(radix);
    U value = 0;
    for (;; ++i) {
        int d = Text::digit(at(i));
        if (d >= radix) break;
        seen = true;
        if (value > limit || (value == limit && static_cast<U>(d) > last)) {
            r.overflow = true;
            value = 0;
        }
        value = value * static_cast<U>(radix) + static_cast<U>(d);
    }
    r.magnitude = value;
    r.length = seen ? i : 0;
    return r;
}

// The value of a scan as the signed type S: the limit of S in the number's
// direction when it does not fit, with `range_error` set.
template <class S, class U>
S finish_signed(const IntegerScan<U> &r, bool &range_error) {
    static_assert(std::is_signed_v<S> && sizeof(S) <= sizeof(U));
    using SU = std::make_unsigned_t<S>;
    const U positive_max = static_cast<U>(std::numeric_limits<S>::max());
    range_error = r.overflow || r.magnitude > positive_max + (r.negative ? 1 : 0);
    if (range_error) return r.negative ? std::numeric_limits<S>::min() : std::numeric_limits<S>::max();
    SU m = static_cast<SU>(r.magnitude);
    return static_cast<S>(r.negative ? SU{0} - m : m);
}

// The value of a scan as the unsigned type U: a negative number is the
// negated magnitude (as strtoul gives it); the largest value of U when the
// magnitude does not fit, with `range_error` set.
template <class U>
U finish_unsigned(const IntegerScan<U> &r, bool &range_error) {
    range_error = r.overflow;
    if (range_error) return std::numeric_limits<U>::max();
    return r.negative ? U{0} - r.magnitude : r.magnitude;
}

}  // namespace vrx

#endif
