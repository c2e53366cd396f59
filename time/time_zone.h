// The time zone data of the time functions.
#ifndef VRX_TIME_TIME_ZONE_H
#define VRX_TIME_TIME_ZONE_H

#include "runtime/exported_data.h"

// The names of standard and daylight time (time/exported_data.cpp); both
// are the blank name until _tzset reads TZ.
VRX_DECLARE_EXPORTED_DATA(char *[2], _tzname);

namespace vrx {

// The name _tzname shows while no time zone is set: three blanks.
extern char tz_blank_name[4];

// Points both names of _tzname at the blank name (start-up).
void tzname_reset();

}  // namespace vrx

#endif
