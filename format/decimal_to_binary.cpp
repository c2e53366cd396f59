// Decimal digits and a decimal exponent to an extended value.
//
// The first ten digits are accumulated exactly into one extended value and
// the next twelve into a second; the two are combined with one power of ten
// and the exponent is applied with one factor from each power table.  Each
// of these operations rounds once in the 64-bit mantissa, so the result lies
// within a few units in the last place of the extended format of the exact
// value, which is well inside half a unit of a double for all but the
// closest halfway cases.
#include "format/numeric.h"
#include "format/power_tables.h"

namespace vrx::fmt {

namespace {
constexpr long double kSmallestNormalExtended = 0x1p-16382L;
}  // namespace

long double decimal_to_binary(const char *digits, int count, std::int32_t exponent, Range &range) {
    range = Range::none;
    if (count > kAccumulatedDigitsMax) {
        exponent += count - kAccumulatedDigitsMax;
        count = kAccumulatedDigitsMax;
    }
    long double first = 0.0L;
    int i = 0;
    for (; i < count && i < 10; ++i) first = first * 10.0L + static_cast<long double>(digits[i] - '0');
    long double second = 0.0L;
    int second_digits = 0;
    for (; i < count; ++i, ++second_digits) second = second * 10.0L + static_cast<long double>(digits[i] - '0');
    long double x = first * kPowerOfTen[second_digits] + second;
    if (exponent != 0) {
        std::uint32_t magnitude = exponent < 0 ? 0u - static_cast<std::uint32_t>(exponent)
                                               : static_cast<std::uint32_t>(exponent);
        if (magnitude >= static_cast<std::uint32_t>(kExtendedExponentLimit)) {
            range = exponent > 0 ? Range::overflow : Range::underflow;
            return exponent > 0 ? __builtin_infl() : 0.0L;
        }
        volatile long double scaled;
        if (exponent > 0)
            scaled = x * kPowerOfTen[magnitude % 64] * kPowerOfTen64[magnitude / 64];
        else
            scaled = x / kPowerOfTen[magnitude % 64] / kPowerOfTen64[magnitude / 64];
        x = scaled;
    }
    // Read from the value, not the flags: an infinite result overflowed, a
    // nonzero one below the smallest normal extended value underflowed.
    if (x == __builtin_infl())
        range = Range::overflow;
    else if (x != 0.0L && x < kSmallestNormalExtended)
        range = Range::underflow;
    return x;
}

}  // namespace vrx::fmt
