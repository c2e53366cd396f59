// Exported data of the numeric conversions and the printf and scanf engines
// (runtime/exported_data.h says how these are built and reached).
#include "format/numeric.h"

VRX_EXPORTED_DATA(const char *, _NAN_STR) = "NAN";
VRX_EXPORTED_DATA(const char *, _LC_NAN_STR) = "nan";
VRX_EXPORTED_DATA(const char *, _INFINITY_STR) = "INFINITY";
VRX_EXPORTED_DATA(const char *, _LC_INFINITY_STR) = "infinity";
VRX_EXPORTED_DATA(const char *, _INF_STR) = "INF";
VRX_EXPORTED_DATA(const char *, _LC_INF_STR) = "inf";
VRX_EXPORTED_DATA(int, __ms_ld) = 0;
