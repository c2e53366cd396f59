// The digit writer: the text of an integer in a radix from 2 to 36, written
// into the caller's buffer.
//
// Every part of the library that turns an integer into digits uses it: the
// _itoa family, the printf engine, the runtime messages and the fatal
// exception report.  It allocates nothing, takes no lock and calls no other
// function (the 64-bit divisions are libgcc's arithmetic helpers), so the
// fatal paths can use it when nothing else in the process can be trusted.
#ifndef VRX_STRING_DIGIT_WRITER_H
#define VRX_STRING_DIGIT_WRITER_H

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace vrx {

inline constexpr char kLowerDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
inline constexpr char kUpperDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Room for the longest text of a 64-bit value: 64 binary digits, a sign and
// the terminating zero.
inline constexpr std::size_t kDigitTextMax = 66;

namespace digit_writer_detail {

template <class U>
constexpr char *backward(char *end, U value, unsigned radix, const char *alphabet, unsigned min_digits) {
    char *p = end;
    unsigned written = 0;
    if (radix == 10) {
        // A constant divisor: the compiler multiplies instead of dividing.
        while (value != 0) {
            *--p = static_cast<char>('0' + static_cast<unsigned>(value % 10u));
            value /= 10u;
            ++written;
        }
    } else if ((radix & (radix - 1)) == 0) {
        unsigned shift = static_cast<unsigned>(__builtin_ctz(radix));
        U mask = static_cast<U>(radix - 1);
        while (value != 0) {
            *--p = alphabet[static_cast<unsigned>(value & mask)];
            value >>= shift;
            ++written;
        }
    } else {
        while (value != 0) {
            *--p = alphabet[static_cast<unsigned>(value % radix)];
            value /= radix;
            ++written;
        }
    }
    for (; written < min_digits; ++written) *--p = '0';
    return p;
}

}  // namespace digit_writer_detail

// Writes the digits of `value` in `radix` (2 to 36) backwards, so that the
// last one lands just before `end`, and returns a pointer to the first one.
// At least `min_digits` digits are written, zeros in front: 1 gives "0" for
// zero, 0 gives no digit for zero (as a printf precision of 0 does).  The
// letters come from `alphabet` (kLowerDigits or kUpperDigits).  The buffer
// must hold max(min_digits, kDigitTextMax - 2) characters before `end`.
template <class U>
constexpr char *write_digits_backward(char *end, U value, unsigned radix, const char *alphabet = kLowerDigits,
                                      unsigned min_digits = 1) {
    static_assert(std::is_unsigned_v<U> && sizeof(U) <= 8, "the digit writer takes unsigned values");
    using digit_writer_detail::backward;
    if constexpr (sizeof(U) > 4) {
        // Once the value fits in 32 bits the rest is done with 32-bit
        // divisions, which the processor does in one instruction.
        char *p = end;
        unsigned written = 0;
        while (value > 0xFFFFFFFFu) {
            if (radix == 10) {
                *--p = static_cast<char>('0' + static_cast<unsigned>(value % 10u));
                value /= 10u;
            } else {
                *--p = alphabet[static_cast<unsigned>(value % radix)];
                value /= radix;
            }
            ++written;
        }
        // What is left is not zero when digits were written above (at least
        // 2^32 / 36), so it cannot lose its leading digit.
        return backward<std::uint32_t>(p, static_cast<std::uint32_t>(value), radix, alphabet,
                                       min_digits > written ? min_digits - written : 0);
    } else {
        return backward<std::uint32_t>(end, static_cast<std::uint32_t>(value), radix, alphabet, min_digits);
    }
}

// Writes the digits of `value` in `radix` with at least `min_digits` digits,
// followed by a terminating zero, at `out` (kDigitTextMax bytes, or
// min_digits + 1 when that is more); returns the number of characters
// before the terminator.
template <class U>
constexpr std::size_t write_unsigned(char *out, U value, unsigned radix = 10, const char *alphabet = kLowerDigits,
                                     unsigned min_digits = 1) {
    char local[kDigitTextMax];
    char *end = local + sizeof local;
    std::size_t n = 0;
    if (min_digits > kDigitTextMax - 2) {
        // Long zero padding: the zeros go straight to the caller's buffer.
        char *first = write_digits_backward(end, value, radix, alphabet, 1);
        std::size_t digits = static_cast<std::size_t>(end - first);
        for (; n < min_digits - digits; ++n) out[n] = '0';
        for (char *p = first; p != end; ++p) out[n++] = *p;
    } else {
        for (char *p = write_digits_backward(end, value, radix, alphabet, min_digits); p != end; ++p)
            out[n++] = *p;
    }
    out[n] = '\0';
    return n;
}

// Writes a signed value: a '-' in front of the magnitude of a negative
// value, then as write_unsigned.
template <class S>
constexpr std::size_t write_signed(char *out, S value, unsigned radix = 10, const char *alphabet = kLowerDigits,
                                   unsigned min_digits = 1) {
    static_assert(std::is_signed_v<S>, "write_signed takes signed values");
    using U = std::make_unsigned_t<S>;
    U magnitude = static_cast<U>(value);
    if (value < 0) {
        *out++ = '-';
        return 1 + write_unsigned<U>(out, static_cast<U>(U{0} - magnitude), radix, alphabet, min_digits);
    }
    return write_unsigned<U>(out, magnitude, radix, alphabet, min_digits);
}

}  // namespace vrx

#endif
