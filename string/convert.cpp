// Text to integer (strtol and relatives, atoi and relatives) and integer to
// text (_itoa and relatives).
//
// White space is the current locale's; digits are recognised through the
// C-locale tables, so they do not change with the locale.  The wide
// scanners use the current locale's wide-character methods throughout.
#include <cstdint>
#include <limits>
#include <type_traits>

#include "runtime/runtime_data.h"
#include "nls/char_tables.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

inline constexpr int kEdom = 1;
inline constexpr int kErange = 2;

struct ByteText {
    using Unit = char;
    static bool space(Unit c) { return (ctype_of(static_cast<unsigned char>(c)) & kCtSpace) != 0; }
    static bool xdigit(Unit c) { return ((*string_locale.c_ctype)[static_cast<unsigned char>(c)] & kCtXdigit) != 0; }
    // The value of a digit, or 99 for a byte that is none.
    static int digit(Unit c) {
        auto b = static_cast<unsigned char>(c);
        std::uint16_t mask = (*string_locale.c_ctype)[b];
        if (mask & kCtDigit) return b - '0';
        if (mask & kCtAlpha) return (*string_locale.c_tolower)[b] - 87;
        return 99;
    }
};

struct WideText {
    using Unit = char16_t;
    static bool space(Unit c) { return string_locale.iswspace(c); }
    static bool xdigit(Unit c) { return string_locale.iswxdigit(c); }
    static int digit(Unit c) {
        int v = 99;
        if (string_locale.iswdigit(c))
            v = static_cast<int>(c) - '0';
        else if (string_locale.iswalpha(c))
            v = static_cast<int>(string_locale.towlower(c)) - 87;
        return v < 0 || v > 36 ? 99 : v;
    }
};

struct Scan {
    bool negative;
    bool overflow;
    bool ok;  // false: invalid radix
};

// Scans text to an unsigned magnitude of type U (steps 1 to 7 of the scheme
// shared by the strtol family).
template <class Text, class U>
U scan(const typename Text::Unit *s, typename Text::Unit **end, int radix, Scan &r) {
    using Unit = typename Text::Unit;
    const Unit *p = s;
    r = {false, false, true};
    while (Text::space(*p)) ++p;
    if (*p == '-' || *p == '+') r.negative = *p++ == '-';
    if (radix < 0 || radix == 1 || radix > 36) {
        if (end != nullptr) *end = const_cast<Unit *>(s);
        set_errno(kEdom);
        r.ok = false;
        return 0;
    }
    bool seen = false;
    bool prefix = p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && Text::xdigit(p[2]);
    if (radix == 0) {
        if (prefix) {
            radix = 16;
            p += 2;
        } else if (p[0] == '0') {
            radix = 8;
            ++p;
            seen = true;
        } else {
            radix = 10;
        }
    } else if (radix == 16 && prefix) {
        p += 2;
    }
    const U max = std::numeric_limits<U>::max();
    const U limit = max / static_cast<U>(radix);
    const U last = max % static_cast<U>(radix);
    U value = 0;
    for (;; ++p) {
        int d = Text::digit(*p);
        if (d >= radix) break;
        seen = true;
        if (value > limit || (value == limit && static_cast<U>(d) > last)) {
            r.overflow = true;
            value = 0;
        }
        value = value * static_cast<U>(radix) + static_cast<U>(d);
    }
    if (end != nullptr) *end = const_cast<Unit *>(seen ? p : s);
    return value;
}

template <class Text, class S>
S to_signed(const typename Text::Unit *s, typename Text::Unit **end, int radix) {
    using U = std::make_unsigned_t<S>;
    Scan r;
    U m = scan<Text, U>(s, end, radix, r);
    if (!r.ok) return 0;
    const U positive_max = static_cast<U>(std::numeric_limits<S>::max());
    if (r.overflow || m > positive_max + (r.negative ? 1 : 0)) {
        set_errno(kErange);
        return r.negative ? std::numeric_limits<S>::min() : std::numeric_limits<S>::max();
    }
    return static_cast<S>(r.negative ? U{0} - m : m);
}

template <class Text, class U>
U to_unsigned(const typename Text::Unit *s, typename Text::Unit **end, int radix) {
    Scan r;
    U m = scan<Text, U>(s, end, radix, r);
    if (!r.ok) return 0;
    if (r.overflow) {
        set_errno(kErange);
        return std::numeric_limits<U>::max();
    }
    return r.negative ? U{0} - m : m;
}

template <class U>
U decimal(const char *s) {
    while (ByteText::space(*s)) ++s;
    bool negative = false;
    if (*s == '-' || *s == '+') negative = *s++ == '-';
    U value = 0;
    for (; ((*string_locale.c_ctype)[static_cast<unsigned char>(*s)] & kCtDigit) != 0; ++s)
        value = value * 10 + static_cast<U>(*s - '0');
    return negative ? U{0} - value : value;
}

const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

// Writes the digits of v in the radix, with a leading '-' if asked.  A
// radix outside 2 to 36 gives an empty text and errno EDOM, as the text to
// integer functions reject an invalid radix.
template <class U>
char *to_text(U v, bool minus, char *buffer, int radix) {
    if (radix < 2 || radix > 36) {
        set_errno(kEdom);
        if (buffer != nullptr) buffer[0] = '\0';
        return buffer;
    }
    char local[2 + 8 * sizeof(U)];
    char *p = local + sizeof local;
    *--p = '\0';
    do {
        *--p = digits[v % static_cast<U>(radix)];
        v /= static_cast<U>(radix);
    } while (v != 0);
    if (minus) *--p = '-';
    memcpy(buffer, p, static_cast<size_t>(local + sizeof local - p));
    return buffer;
}

}  // namespace

long strtol(const char *s, char **end, int radix) { return to_signed<ByteText, long>(s, end, radix); }
unsigned long strtoul(const char *s, char **end, int radix) {
    return to_unsigned<ByteText, unsigned long>(s, end, radix);
}
long long strtoll(const char *s, char **end, int radix) { return to_signed<ByteText, long long>(s, end, radix); }
unsigned long long strtoull(const char *s, char **end, int radix) {
    return to_unsigned<ByteText, unsigned long long>(s, end, radix);
}
long wcstol(const char16_t *s, char16_t **end, int radix) { return to_signed<WideText, long>(s, end, radix); }
unsigned long wcstoul(const char16_t *s, char16_t **end, int radix) {
    return to_unsigned<WideText, unsigned long>(s, end, radix);
}
long long wcstoll(const char16_t *s, char16_t **end, int radix) {
    return to_signed<WideText, long long>(s, end, radix);
}
unsigned long long wcstoull(const char16_t *s, char16_t **end, int radix) {
    return to_unsigned<WideText, unsigned long long>(s, end, radix);
}

int atoi(const char *s) { return static_cast<int>(decimal<std::uint32_t>(s)); }
long atol(const char *s) { return static_cast<long>(decimal<std::uint32_t>(s)); }
long long atoll(const char *s) { return static_cast<long long>(decimal<std::uint64_t>(s)); }

char *_itoa(int value, char *buffer, int radix) { return _ltoa(value, buffer, radix); }

char *_ltoa(long value, char *buffer, int radix) {
    bool minus = value < 0 && radix == 10;
    auto u = static_cast<std::uint32_t>(value);
    return to_text<std::uint32_t>(minus ? 0u - u : u, minus, buffer, radix);
}

char *_ultoa(unsigned long value, char *buffer, int radix) {
    return to_text<std::uint32_t>(value, false, buffer, radix);
}

char *_lltoa(long long value, char *buffer, int radix) {
    bool minus = value < 0 && radix == 10;
    auto u = static_cast<std::uint64_t>(value);
    return to_text<std::uint64_t>(minus ? 0u - u : u, minus, buffer, radix);
}

char *_ulltoa(unsigned long long value, char *buffer, int radix) {
    return to_text<std::uint64_t>(value, false, buffer, radix);
}

}  // namespace vrx
