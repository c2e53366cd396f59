// Exported data of the time functions (runtime/exported_data.h says how
// these are built and reached).
#include "time/time_zone.h"

VRX_EXPORTED_DATA(char *[2], _tzname) = {tz_blank_name, tz_blank_name};
VRX_EXPORTED_DATA(long, _timezone) = 0;
VRX_EXPORTED_DATA(int, _daylight) = 1;
