// Numeric text conversion as the rest of the library calls it: the strtod
// family, the ecvt family, the text-to-extended parsers, the decimal-to-
// binary step and the digit generator that the printf engines share.
#ifndef VRX_FORMAT_NUMERIC_H
#define VRX_FORMAT_NUMERIC_H

#include <cstddef>
#include <cstdint>

namespace vrx {

double strtod(const char *s, char **end);
double _strtodieee(const char *s, char **end);
double atof(const char *s);
double _atofieee(const char *s);
long double strtold(const char *s, char **end);
long double _atold(const char *s);
double wcstod(const char16_t *s, char16_t **end);
double _wcstodieee(const char16_t *s, char16_t **end);
long double wcstold(const char16_t *s, char16_t **end);

char *_ecvt(double x, int n, int *decpt, int *sign);
char *_fcvt(double x, int n, int *decpt, int *sign);
char *_gcvt(double x, int n, char *buf);

namespace fmt {

// The per-thread digit buffer of _ecvt and _fcvt: 342 digits and the
// terminating zero.
inline constexpr int kDigitBufferSize = 343;
inline constexpr int kDigitBufferMaxDigits = kDigitBufferSize - 1;

// Kept significant digits of a parsed number.
inline constexpr int kParsedDigitsMax = 21;
// Digits the decimal-to-binary step accumulates (10 in the first
// accumulator, the rest in the second).
inline constexpr int kAccumulatedDigitsMax = 22;
// A decimal exponent stops growing here while it is read; one at or beyond
// it is out of range.
inline constexpr std::int32_t kExponentLimit = 214748363;
// Decimal exponents of this magnitude or more overflow or underflow the
// extended format outright.
inline constexpr int kExtendedExponentLimit = 4992;

enum class Range { none, overflow, underflow };

// Digits ('0' to '9', `count` of them) times 10^exponent, in extended
// precision.  Must run inside an FpuScope.
long double decimal_to_binary(const char *digits, int count, std::int32_t exponent, Range &range);

// Text to extended (steps 1 to 5 of the strtod family): `end` (if not null)
// receives the end of the number, or `s` when nothing was converted.  Runs
// inside the caller's FpuScope.
long double parse_extended(const char *s, const char **end, bool words, Range &range);
long double parse_extended(const char16_t *s, const char16_t **end, bool words, Range &range);

// Source precisions of the digit generator.
inline constexpr int kDoubleBits = 53;
inline constexpr int kLongDoubleBits = 64;

// Mode 0: n significant digits.  Otherwise n digits after the decimal point,
// `mode` being the cap on the digits produced.  x must not be negative or
// NaN or infinite.  Writes the digits and a terminating zero to `out` (room
// for max(n, cap) + 2 characters) and returns the number of digits; *decpt is
// the position of the decimal point (one more than the power of ten of the
// first digit; 0 for the value 0).
int generate_digits(long double x, int n, int mode, int *decpt, char *out, int source_bits);

// The texts of NaN and infinity (upper case, as the exported items give
// them).
inline constexpr char kNanText[] = "NAN";
inline constexpr char kInfinityText[] = "INFINITY";

// Parts of an extended value.
struct ExtendedParts {
    std::uint64_t mantissa;  // explicit integer bit at bit 63
    std::uint16_t exponent;  // biased by 16383; 0 for zero and denormals
    bool negative;
};
inline ExtendedParts extended_parts(long double x) {
    struct Layout {
        std::uint64_t mantissa;
        std::uint16_t sign_exponent;
    };
    Layout bits;
    __builtin_memcpy(&bits, &x, sizeof bits);
    return {bits.mantissa, static_cast<std::uint16_t>(bits.sign_exponent & 0x7FFF),
            (bits.sign_exponent & 0x8000) != 0};
}
// The same parts from a double's bits, with integer operations only (the
// extended value's bytes would have to come back from memory just after
// the unit stored them, which stalls the processor).
inline ExtendedParts double_parts(std::uint64_t bits) {
    bool negative = (bits >> 63) != 0;
    auto exponent = static_cast<unsigned>((bits >> 52) & 0x7FF);
    std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (exponent == 0x7FF) return {(std::uint64_t{1} << 63) | (fraction << 11), 0x7FFF, negative};
    if (exponent != 0) {
        return {(std::uint64_t{1} << 63) | (fraction << 11), static_cast<std::uint16_t>(exponent - 1023 + 16383),
                negative};
    }
    if (fraction == 0) return {0, 0, negative};
    // A subnormal double is a normal extended value.
    int shift = __builtin_clzll(fraction);
    return {fraction << shift, static_cast<std::uint16_t>(16383 - 1011 - shift), negative};
}
inline bool is_nan_or_infinity(const ExtendedParts &p) { return p.exponent == 0x7FFF; }
inline bool is_nan(const ExtendedParts &p) { return p.exponent == 0x7FFF && (p.mantissa << 1) != 0; }

// The digit generator with the parts of x already at hand.
int generate_digits(long double x, const ExtendedParts &parts, int n, int mode, int *decpt, char *out,
                    int source_bits);

// The decimal digits at p (a width or precision of a format, or an argument
// index) as a number saturating at `limit`; p is left after the last digit.
template <class Unit>
std::uint32_t read_decimal(const Unit *&p, std::uint32_t limit) {
    std::uint64_t v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + static_cast<std::uint32_t>(*p - '0');
        if (v > limit) v = limit;
    }
    return static_cast<std::uint32_t>(v);
}

}  // namespace fmt
}  // namespace vrx

#include "runtime/exported_data.h"

// The texts of NaN and infinity that the conversions and the stream classes
// print and read, and the long double argument switch of the printf and
// scanf engines (1: a long double argument is a double, 8 bytes in the
// argument list; 0: the 16-byte extended value).
VRX_DECLARE_EXPORTED_DATA(const char *, _NAN_STR);
VRX_DECLARE_EXPORTED_DATA(const char *, _LC_NAN_STR);
VRX_DECLARE_EXPORTED_DATA(const char *, _INFINITY_STR);
VRX_DECLARE_EXPORTED_DATA(const char *, _LC_INFINITY_STR);
VRX_DECLARE_EXPORTED_DATA(const char *, _INF_STR);
VRX_DECLARE_EXPORTED_DATA(const char *, _LC_INF_STR);
VRX_DECLARE_EXPORTED_DATA(int, __ms_ld);

#endif
