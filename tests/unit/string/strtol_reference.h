// A simple reference for the text-to-integer conversions, shared by the
// random comparison test and the fuzz target: digits by a direct table,
// overflow by wide multiplication checks.
#ifndef VRX_TESTS_STRTOL_REFERENCE_H
#define VRX_TESTS_STRTOL_REFERENCE_H

#include <cstddef>
#include <string>

namespace strtol_reference {

// value is the magnitude without its sign and means something only while overflow is false; end is
// the offset of the first unread character, or 0 when no digit was found.
struct Ref {
    unsigned long long value;
    bool overflow, negative;
    std::size_t end;
};

// 99 is above every radix up to 36, so any other character ends the digit loop.
inline int ref_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

inline Ref reference(const std::string &s, int radix, unsigned long long max) {
    Ref r{0, false, false, 0};
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) r.negative = s[i++] == '-';
    auto hex_prefix = [&] {
        // With "0x" alone, s[i + 2] is the string's own terminating null, which is no digit; the 0
        // is then read by itself and end is 1.
        return i + 2 < s.size() + 1 && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X') &&
               ref_digit(s[i + 2]) < 16;
    };
    bool seen = false;
    if (radix == 0) {
        if (hex_prefix()) radix = 16, i += 2;
        else if (s[i] == '0') radix = 8, ++i, seen = true;
        else radix = 10;
    } else if (radix == 16 && hex_prefix()) {
        i += 2;
    }
    for (; i < s.size() && ref_digit(s[i]) < radix; ++i) {
        seen = true;
        unsigned long long next;
        // An overflow sets value back to 0 but keeps scanning, so end still passes the remaining
        // digits.
        if (__builtin_mul_overflow(r.value, static_cast<unsigned long long>(radix), &next) ||
            __builtin_add_overflow(next, static_cast<unsigned long long>(ref_digit(s[i])), &next) || next > max)
            r.overflow = true, next = 0;
        r.value = next;
    }
    r.end = seen ? i : 0;
    return r;
}

}  // namespace strtol_reference

#endif
