// Argument reduction of sin, cos and tan (and the Bessel functions' phase).
// pi/2 is split into P1 + P2 + P3 (32 significant bits each) + P4
// (extended), so that q * Pk is exact for a quotient q below 2^32 and
// x - q P1 - q P2 loses nothing.  A larger quotient (|x| from about 2^31 up
// to 2^63) is split as qh 2^32 + ql with both parts below 2^32, and each
// product is taken twice, once per part.  Inline: a call would pass the
// extended argument through memory.
#ifndef VRX_MATH_TRIG_H
#define VRX_MATH_TRIG_H

#include <cstdint>

#include "math/x87.h"

namespace vrx {

namespace trig_detail {

constexpr long double kP1 = 0x1.921fb544p+0L;
constexpr long double kP2 = 0x1.0b4611a6p-34L;
constexpr long double kP3 = 0x1.3198a2ep-69L;
constexpr long double kP4 = 0xdc1cd129024e088ap-167L;
constexpr long double kTwoOverPi = 0xa2f9836e4e44152ap-64L;
constexpr long double kTwo32 = 4294967296.0L;

inline std::int64_t to_int64(long double v) {
    std::int64_t i;
    asm("fistpll %0" : "=m"(i) : "t"(v) : "st");
    return i;
}

}  // namespace trig_detail

// r = x - q pi/2 with |r| about pi/4 or less and q's low two bits in
// *quadrant, for |x| < 2^63.  The remainder is good to extended precision.
inline long double reduce_half_pi(long double x, unsigned *quadrant) {
    long double q = x87::rndint(x * trig_detail::kTwoOverPi);
    if (x87::fabs(q) < trig_detail::kTwo32) {
        *quadrant = static_cast<unsigned>(trig_detail::to_int64(q)) & 3;
        return (((x - q * trig_detail::kP1) - q * trig_detail::kP2) - q * trig_detail::kP3) - q * trig_detail::kP4;
    }
    long double qh = x87::rndint(q / trig_detail::kTwo32);
    long double ql = q - qh * trig_detail::kTwo32;
    *quadrant = static_cast<unsigned>(trig_detail::to_int64(ql)) & 3;
    long double hi = qh * trig_detail::kTwo32;
    long double r = x - hi * trig_detail::kP1;
    r -= ql * trig_detail::kP1;
    r -= hi * trig_detail::kP2;
    r -= ql * trig_detail::kP2;
    r -= hi * trig_detail::kP3;
    r -= ql * trig_detail::kP3;
    r -= hi * trig_detail::kP4;
    r -= ql * trig_detail::kP4;
    return r;
}

}  // namespace vrx

#endif
