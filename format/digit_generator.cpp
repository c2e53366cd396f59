// The digit generator: the decimal digits of a non-negative extended value.
//
// The value is scaled into [1, 10) with the power tables; its mantissa then
// holds the first digit in its integer bits and the rest as a 64-bit binary
// fraction, from which each further digit is taken by an exact
// multiplication by ten.  Only the digits the source precision supports are
// produced: the uncertainty of the value (one unit in the last place of the
// source format, times ten for each digit taken) is carried along, and once
// it is no longer smaller than both the remaining fraction and its
// complement the digits that follow would be noise, so the remaining
// positions stay '0'.  The last digit produced is then rounded with what is
// left of the fraction.
#include "format/fpu.h"
#include "format/numeric.h"
#include "format/power_tables.h"

namespace vrx::fmt {

namespace {

constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;

// fraction * 10: the digit that moves above the binary point, with the new
// fraction left in place.
inline int times_ten(std::uint64_t &fraction) {
    std::uint64_t low = (fraction & 0xFFFFFFFFu) * 10u;
    std::uint64_t high = (fraction >> 32) * 10u + (low >> 32);
    fraction = (high << 32) | (low & 0xFFFFFFFFu);
    return static_cast<int>(high >> 32);
}

// Multiplies x by 10^power (power may be negative) with one factor from
// each table.
long double scale_by_ten(long double x, int power) {
    unsigned magnitude = power < 0 ? static_cast<unsigned>(-power) : static_cast<unsigned>(power);
    if (magnitude / 64 >= static_cast<unsigned>(kPower64TableSize)) magnitude = (kPower64TableSize - 1) * 64 + 63;
    if (power > 0) return x * kPowerOfTen[magnitude % 64] * kPowerOfTen64[magnitude / 64];
    if (power < 0) return x * kPowerOfTenInverse[magnitude % 64] * kPowerOfTen64Inverse[magnitude / 64];
    return x;
}

// Whether x is exactly the midpoint between the number that the digits
// (count of them, the last one in units of 10^unit) spell and the next one
// up: x == (D + 1/2) * 10^unit.  The scaled value cannot tell: 99.5 scaled
// to 9.95 is no longer a binary fraction, and its rounding error decides
// the tie either way.  A midpoint is (2D + 1) * 5^unit * 2^(unit - 1); it
// can equal x only when that odd factor, with any power of five divided
// out, fits in the 64 bits of an extended mantissa.
bool is_exact_midpoint(long double x, const char *digits, int count, int unit) {
    std::uint64_t d = 0;
    for (int i = 0; i < count; ++i) {
        if (d > (~std::uint64_t{0} - 9) / 10) return false;
        d = d * 10 + static_cast<unsigned>(digits[i] - '0');
    }
    if (d >= kHalf) return false;
    std::uint64_t odd = 2 * d + 1;
    for (int i = 0; i < unit; ++i) {
        if (odd > ~std::uint64_t{0} / 5) return false;
        odd *= 5;
    }
    for (int i = 0; i < -unit; ++i) {
        if (odd % 5 != 0) return false;
        odd /= 5;
    }
    long double midpoint = static_cast<long double>(odd);
    int two_power = unit - 1;
    for (int i = 0; i < two_power; ++i) midpoint *= 2.0L;
    for (int i = 0; i < -two_power; ++i) midpoint *= 0.5L;
    return midpoint == x;
}

}  // namespace

int generate_digits(long double x, int n, int mode, int *decpt, char *out, int source_bits) {
    return generate_digits(x, extended_parts(x), n, mode, decpt, out, source_bits);
}

int generate_digits(long double x, const ExtendedParts &given, int n, int mode, int *decpt, char *out,
                    int source_bits) {
    const bool fraction_mode = mode != 0;
    if (n < 0) n = 0;
    if (x == 0.0L) {
        int count = n;
        if (fraction_mode && count > mode) count = mode;
        for (int i = 0; i < count; ++i) out[i] = '0';
        out[count] = '\0';
        *decpt = 0;
        return count;
    }

    FpuScope fpu;
    const long double value = x;
    ExtendedParts parts = given;
    int binary_exponent = static_cast<int>(parts.exponent) - 16383;
    bool denormal = parts.exponent == 0;
    if (denormal) {
        // Scaled up by 2^64 so that the mantissa is normal; scaled back after
        // the decimal scaling, when the value is near 1.
        x *= 0x1p64L;
        parts = extended_parts(x);
        binary_exponent = static_cast<int>(parts.exponent) - 16383 - 64;
    }
    // log10(x) from the binary exponent, corrected by the leading mantissa
    // bits (log2 of 1 + f is close to f); the loops below fix what is left.
    // In 16.16 fixed point times log10(2) (19728 / 2^16), in integers: a
    // floating-point estimate would cost two control word loads to truncate.
    std::int64_t log2_fixed = (static_cast<std::int64_t>(binary_exponent) << 16) +
                              static_cast<std::int64_t>((parts.mantissa >> 47) & 0xFFFF);
    int power = static_cast<int>((log2_fixed * 19728) >> 32);
    long double scaled = scale_by_ten(x, -power);
    if (denormal) scaled *= 0x1p-64L;
    while (scaled >= 10.0L) {
        scaled /= 10.0L;
        ++power;
    }
    while (scaled < 1.0L) {
        scaled *= 10.0L;
        --power;
    }
    int point = power + 1;

    int count = n;
    if (fraction_mode) {
        long long wanted = static_cast<long long>(n) + point;
        if (wanted > mode) wanted = mode;
        if (wanted <= 0) {
            // No digit falls inside the requested places.  When the first
            // digit sits just after the last place, the value still rounds
            // to one unit of that place if it is above one half of it.
            if (wanted == 0 && scaled > 5.0L) {
                out[0] = '1';
                out[1] = '\0';
                *decpt = point + 1;
                return 1;
            }
            out[0] = '\0';
            *decpt = point;
            return 0;
        }
        count = static_cast<int>(wanted);
    }
    for (int i = 0; i < count; ++i) out[i] = '0';
    out[count] = '\0';
    *decpt = point;
    if (count == 0) return 0;

    ExtendedParts sp = extended_parts(scaled);
    int e = static_cast<int>(sp.exponent) - 16383;  // 0 to 3
    int first = static_cast<int>(sp.mantissa >> (63 - e));
    std::uint64_t fraction = sp.mantissa << (e + 1);
    // One unit in the last place of the source format, in units of 2^-64.
    int ulp_shift = e + 64 - source_bits;
    std::uint64_t uncertainty = std::uint64_t{1} << (ulp_shift < 0 ? 0 : ulp_shift);
    constexpr std::uint64_t kSaturated = ~std::uint64_t{0} / 10u;

    // A bound on the error that the scaling left in the fraction (a few
    // units in the last place of the extended value, generously), grown
    // with each digit as the uncertainty is.
    std::uint64_t scaling_error = std::uint64_t{1} << 10;

    out[0] = static_cast<char>('0' + first);
    int produced = 1;
    while (produced < count) {
        if (!(uncertainty < fraction && uncertainty < 0u - fraction)) break;
        out[produced++] = static_cast<char>('0' + times_ten(fraction));
        uncertainty = uncertainty > kSaturated ? ~std::uint64_t{0} : uncertainty * 10u;
        scaling_error = scaling_error > kSaturated ? ~std::uint64_t{0} : scaling_error * 10u;
    }

    int last = produced - 1;
    bool odd_last = ((out[last] - '0') & 1) != 0;
    bool up = fraction > kHalf || (fraction == kHalf && odd_last);
    // A fraction this close to one half may be a tie of the exact value
    // that the scaling moved off the middle: ties go to the even digit.
    std::uint64_t from_half = fraction > kHalf ? fraction - kHalf : kHalf - fraction;
    if (from_half <= scaling_error && is_exact_midpoint(value, out, produced, point - produced)) up = odd_last;
    if (up) {
        int i = last;
        while (i >= 0 && out[i] == '9') out[i--] = '0';
        if (i >= 0) {
            ++out[i];
        } else {
            out[0] = '1';
            *decpt = point + 1;
            // One more place before the point: in fraction mode one more
            // digit, as long as the cap allows it.
            if (fraction_mode && count < mode) {
                out[count++] = '0';
                out[count] = '\0';
            }
        }
    }
    return count;
}

}  // namespace vrx::fmt
