// The x87 instructions the math library is built from, as inline functions
// on `long double` (the unit's 80-bit format).  Every kernel computes in
// extended precision; a value is rounded to double or float only where a
// function stores its result (store_double, store_float).
#ifndef VRX_MATH_X87_H
#define VRX_MATH_X87_H

#include <cstdint>

namespace vrx::x87 {

// Control word bits.
inline constexpr std::uint16_t kMaskInvalid = 0x0001;
inline constexpr std::uint16_t kMaskDenormal = 0x0002;
inline constexpr std::uint16_t kMaskZeroDivide = 0x0004;
inline constexpr std::uint16_t kMaskOverflow = 0x0008;
inline constexpr std::uint16_t kMaskUnderflow = 0x0010;
inline constexpr std::uint16_t kMaskInexact = 0x0020;
inline constexpr std::uint16_t kMaskAll = 0x003F;
inline constexpr std::uint16_t kRoundingField = 0x0C00;
inline constexpr std::uint16_t kRoundDown = 0x0400;
inline constexpr std::uint16_t kRoundUp = 0x0800;
inline constexpr std::uint16_t kRoundChop = 0x0C00;

// Status word bits.
inline constexpr std::uint16_t kFlagInvalid = 0x0001;
inline constexpr std::uint16_t kFlagDenormal = 0x0002;
inline constexpr std::uint16_t kFlagZeroDivide = 0x0004;
inline constexpr std::uint16_t kFlagOverflow = 0x0008;
inline constexpr std::uint16_t kFlagUnderflow = 0x0010;
inline constexpr std::uint16_t kFlagInexact = 0x0020;
inline constexpr std::uint16_t kFlagStackFault = 0x0040;
inline constexpr std::uint16_t kConditionC2 = 0x0400;
// The flags that make a math function report an error.
inline constexpr std::uint16_t kErrorFlags = kFlagInvalid | kFlagZeroDivide | kFlagOverflow | kFlagUnderflow;

inline std::uint16_t control_word() {
    std::uint16_t cw;
    asm volatile("fnstcw %0" : "=m"(cw) : : "memory");
    return cw;
}
inline void load_control_word(std::uint16_t cw) { asm volatile("fldcw %0" : : "m"(cw) : "memory"); }
inline std::uint16_t status_word() {
    std::uint16_t sw;
    asm volatile("fnstsw %0" : "=a"(sw) : : "memory");
    return sw;
}
inline void clear_exceptions() { asm volatile("fnclex" : : : "memory"); }

// The control and status word operations above are volatile and clobber
// memory, so the computation between them (which reads its arguments from
// memory) stays between them.  Where a value already in a register must be
// ordered after a control word change, rndint_ordered is the volatile form.
inline long double rndint_ordered(long double x) {
    asm volatile("frndint" : "+t"(x));
    return x;
}

// fsqrt ordered after a control word change (the plain form may be merged
// with an earlier square root of the same value).
inline long double sqrt_ordered(long double x) {
    asm volatile("fsqrt" : "+t"(x));
    return x;
}

// Rounding points: the value rounded to the precision of the store and
// read back from memory.  The store is an instruction of its own, so g++
// can neither skip it nor carry the extended value past it.
inline double store_double(long double x) {
    double d;
    asm("fstpl %0" : "=m"(d) : "t"(x) : "st");
    return d;
}
inline float store_float(long double x) {
    float f;
    asm("fstps %0" : "=m"(f) : "t"(x) : "st");
    return f;
}

inline long double fabs(long double x) {
    asm("fabs" : "+t"(x));
    return x;
}
inline long double sqrt(long double x) {
    asm("fsqrt" : "+t"(x));
    return x;
}
// Round to integer under the current rounding mode (nearest in the kernels).
inline long double rndint(long double x) {
    asm("frndint" : "+t"(x));
    return x;
}
// y * log2(x)
inline long double yl2x(long double y, long double x) {
    long double r;
    asm("fyl2x" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
    return r;
}
// y * log2(x + 1), for |x| < 1 - sqrt(2)/2
inline long double yl2xp1(long double y, long double x) {
    long double r;
    asm("fyl2xp1" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
    return r;
}
// 2^x - 1 for |x| <= 1
inline long double f2xm1(long double x) {
    asm("f2xm1" : "+t"(x));
    return x;
}
// x * 2^trunc(n)
inline long double scale(long double x, long double n) {
    asm("fscale" : "+t"(x) : "u"(n));
    return x;
}
// atan(y / x) with the quadrant of (x, y)
inline long double patan(long double y, long double x) {
    long double r;
    asm("fpatan" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
    return r;
}
inline long double ln2() {
    long double r;
    asm("fldln2" : "=t"(r));
    return r;
}
inline long double lg2() {
    long double r;
    asm("fldlg2" : "=t"(r));
    return r;
}
inline long double l2e() {
    long double r;
    asm("fldl2e" : "=t"(r));
    return r;
}
inline long double pi() {
    long double r;
    asm("fldpi" : "=t"(r));
    return r;
}
// The hardware sine, cosine and tangent; *out_of_range is set when the unit
// reports the operand beyond its range (|x| >= 2^63), the operand then left
// in place.
inline long double fsin(long double x, bool *out_of_range) {
    std::uint16_t sw;
    asm("fsin\n\tfnstsw %1" : "+t"(x), "=a"(sw));
    *out_of_range = (sw & kConditionC2) != 0;
    return x;
}
inline long double fcos(long double x, bool *out_of_range) {
    std::uint16_t sw;
    asm("fcos\n\tfnstsw %1" : "+t"(x), "=a"(sw));
    *out_of_range = (sw & kConditionC2) != 0;
    return x;
}
inline long double fptan(long double x, bool *out_of_range) {
    std::uint16_t sw;
    asm("fptan\n\tfnstsw %1\n\tfstp %%st(0)" : "+t"(x), "=a"(sw));
    *out_of_range = (sw & kConditionC2) != 0;
    return x;
}
// Significand in [1, 2) and unbiased exponent.
inline long double xtract(long double x, long double *exponent) {
    long double sig;
    asm("fxtract" : "=t"(sig), "=u"(*exponent) : "0"(x));
    return sig;
}
// One partial remainder step (truncating quotient); *done when complete.
inline long double prem(long double x, long double y, bool *done) {
    std::uint16_t sw;
    asm("fprem\n\tfnstsw %1" : "+t"(x), "=a"(sw) : "u"(y));
    *done = (sw & kConditionC2) == 0;
    return x;
}
// One partial remainder step with a nearest quotient; *done when complete,
// *quotient_bits the low three bits of the quotient (valid when done).
inline long double prem1(long double x, long double y, bool *done, unsigned *quotient_bits) {
    std::uint16_t sw;
    asm("fprem1\n\tfnstsw %1" : "+t"(x), "=a"(sw) : "u"(y));
    *done = (sw & kConditionC2) == 0;
    // C0 -> q2, C3 -> q1, C1 -> q0
    *quotient_bits = ((sw >> 8) & 1) << 2 | ((sw >> 14) & 1) << 1 | ((sw >> 9) & 1);
    return x;
}

// 2^t for any t within the extended range: 2^(t - n) by f2xm1, scaled by 2^n.
inline long double exp2(long double t) {
    long double n = rndint(t);
    return scale(f2xm1(t - n) + 1.0L, n);
}

// e^x for any x within the extended range.  x = n ln 2 + r with ln 2 split
// into a 32-bit head (n times it is exact) and an extended tail, so that r
// keeps every bit; e^x = 2^n (2^(r log2 e) - 1 + 1).  Rounding x log2 e
// instead would cost |x| 2^-64 of the result.
inline constexpr long double kLn2Head = 0xb17217f7p-32L;
inline constexpr long double kLn2Tail = 0xd1cf79abc9e3b398p-96L;
inline long double exp_e(long double x) {
    long double n = rndint(x * l2e());
    long double r = (x - n * kLn2Head) - n * kLn2Tail;
    return scale(f2xm1(r * l2e()) + 1.0L, n);
}

// Bits of the three formats.
inline std::uint64_t bits(double x) {
    std::uint64_t b;
    __builtin_memcpy(&b, &x, sizeof b);
    return b;
}
inline std::uint32_t bits(float x) {
    std::uint32_t b;
    __builtin_memcpy(&b, &x, sizeof b);
    return b;
}
inline double double_from_bits(std::uint64_t b) {
    double x;
    __builtin_memcpy(&x, &b, sizeof x);
    return x;
}
inline float float_from_bits(std::uint32_t b) {
    float x;
    __builtin_memcpy(&x, &b, sizeof x);
    return x;
}
struct ExtendedBits {
    std::uint64_t significand;
    std::uint16_t sign_exponent;
};
inline ExtendedBits bits(long double x) {
    ExtendedBits b;
    __builtin_memcpy(&b.significand, &x, 8);
    __builtin_memcpy(&b.sign_exponent, reinterpret_cast<const char *>(&x) + 8, 2);
    return b;
}
inline long double extended_from_bits(std::uint16_t sign_exponent, std::uint64_t significand) {
    long double x = 0;
    __builtin_memcpy(&x, &significand, 8);
    __builtin_memcpy(reinterpret_cast<char *>(&x) + 8, &sign_exponent, 2);
    return x;
}

// Classification by the bits, so that no comparison raises an exception.
inline bool is_nan(long double x) {
    ExtendedBits b = bits(x);
    return (b.sign_exponent & 0x7FFF) == 0x7FFF && (b.significand << 1) != 0;
}
inline bool is_inf(long double x) {
    ExtendedBits b = bits(x);
    return (b.sign_exponent & 0x7FFF) == 0x7FFF && (b.significand << 1) == 0;
}
inline bool is_negative(long double x) { return (bits(x).sign_exponent & 0x8000) != 0; }

}  // namespace vrx::x87

#endif
