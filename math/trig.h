// Argument reduction of sin, cos and tan.
#ifndef VRX_MATH_TRIG_H
#define VRX_MATH_TRIG_H

namespace vrx {

// r = x - q pi/2 with |r| about pi/4 or less and q's low two bits in
// *quadrant, for |x| < 2^63.  The remainder is good to extended precision.
long double reduce_half_pi(long double x, unsigned *quadrant);

}  // namespace vrx

#endif
