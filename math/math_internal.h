// The math library's exported constants, reached through vrx::xdata like
// every exported item (runtime/exported_data.h).
#ifndef VRX_MATH_MATH_INTERNAL_H
#define VRX_MATH_MATH_INTERNAL_H

#include <cstdint>

#include "runtime/exported_data.h"

// Declares read-only constants for the double, extended and float formats, followed by integer
// masks for picking apart the bits of a double or long double. Code reaches them through
// vrx::xdata.
VRX_DECLARE_EXPORTED_DATA(const double, _infinity);
VRX_DECLARE_EXPORTED_DATA(const double, _dposqnan);
VRX_DECLARE_EXPORTED_DATA(const long double, _LHUGE_VAL);
VRX_DECLARE_EXPORTED_DATA(const long double, _ldposinfi);
VRX_DECLARE_EXPORTED_DATA(const long double, _ldposqnan);
VRX_DECLARE_EXPORTED_DATA(const float, _fposinfi);
VRX_DECLARE_EXPORTED_DATA(const float, _fposqnan);
VRX_DECLARE_EXPORTED_DATA(const float, _fzero);
VRX_DECLARE_EXPORTED_DATA(const float, _fone);
VRX_DECLARE_EXPORTED_DATA(const float, _f2to63);
// A 32-bit mask spans half a double; the sign and exponent lie in the upper half.
VRX_DECLARE_EXPORTED_DATA(const std::uint32_t, _IEEE_DBL_SIGN_NEG_MASK);
VRX_DECLARE_EXPORTED_DATA(const std::uint32_t, _MAKE_DBL_POSITIVE);
VRX_DECLARE_EXPORTED_DATA(const std::uint32_t, _IEEE_DBL_ALL_EXP_MASK);
VRX_DECLARE_EXPORTED_DATA(const std::uint32_t, _IEEE_DBL_INF_MASK);
// Sixteen bits match the sign and exponent field, which x87::bits reads from just above the 64-bit
// significand.
VRX_DECLARE_EXPORTED_DATA(const std::uint16_t, _IEEE_LDBL_SIGN_NEG_MASK);
VRX_DECLARE_EXPORTED_DATA(const std::uint16_t, _MAKE_LDBL_POSITIVE);
VRX_DECLARE_EXPORTED_DATA(const std::uint16_t, _IEEE_LDBL_ALL_EXP_MASK);
VRX_DECLARE_EXPORTED_DATA(const std::uint32_t, _IEEE_LDBL_INF_MASK);

#endif
