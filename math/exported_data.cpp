// Exported data of the math library (runtime/exported_data.h says how these
// are built and reached): the infinities and quiet NaNs of the three
// formats, a few float values and the masks of the formats' sign and
// exponent fields.  All are read-only.
#include "math/math_internal.h"

VRX_EXPORTED_DATA(const double, _infinity) = __builtin_inf();
VRX_EXPORTED_DATA(const double, _dposqnan) = __builtin_nan("");
VRX_EXPORTED_DATA(const long double, _LHUGE_VAL) = __builtin_infl();
VRX_EXPORTED_DATA(const long double, _ldposinfi) = __builtin_infl();
VRX_EXPORTED_DATA(const long double, _ldposqnan) = __builtin_nanl("");
VRX_EXPORTED_DATA(const float, _fposinfi) = __builtin_inff();
VRX_EXPORTED_DATA(const float, _fposqnan) = __builtin_nanf("");
VRX_EXPORTED_DATA(const float, _fzero) = 0.0f;
VRX_EXPORTED_DATA(const float, _fone) = 1.0f;
VRX_EXPORTED_DATA(const float, _f2to63) = 9223372036854775808.0f;
VRX_EXPORTED_DATA(const std::uint32_t, _IEEE_DBL_SIGN_NEG_MASK) = 0x80000000u;
VRX_EXPORTED_DATA(const std::uint32_t, _MAKE_DBL_POSITIVE) = 0x7FFFFFFFu;
VRX_EXPORTED_DATA(const std::uint32_t, _IEEE_DBL_ALL_EXP_MASK) = 0x7FF00000u;
VRX_EXPORTED_DATA(const std::uint32_t, _IEEE_DBL_INF_MASK) = 0x000FFFFFu;
VRX_EXPORTED_DATA(const std::uint16_t, _IEEE_LDBL_SIGN_NEG_MASK) = 0x8000u;
VRX_EXPORTED_DATA(const std::uint16_t, _MAKE_LDBL_POSITIVE) = 0x7FFFu;
VRX_EXPORTED_DATA(const std::uint16_t, _IEEE_LDBL_ALL_EXP_MASK) = 0x7FFFu;
VRX_EXPORTED_DATA(const std::uint32_t, _IEEE_LDBL_INF_MASK) = 0x80000000u;
