// The two tables of powers of ten that every decimal scaling uses: a
// decimal exponent n is applied as 10^(n mod 64) times 10^(64 * (n div 64)),
// so any exponent costs at most two operations.
#ifndef VRX_FORMAT_POWER_TABLES_H
#define VRX_FORMAT_POWER_TABLES_H

namespace vrx::fmt {

inline constexpr int kPowerTableSize = 64;
inline constexpr int kPower64TableSize = 78;

extern const long double kPowerOfTen[kPowerTableSize];
extern const long double kPowerOfTen64[kPower64TableSize];
// The nearest values to 10^-n and 10^(-64*k): the digit generator multiplies
// by them instead of dividing by the powers.
extern const long double kPowerOfTenInverse[kPowerTableSize];
extern const long double kPowerOfTen64Inverse[kPower64TableSize];

}  // namespace vrx::fmt

#endif
