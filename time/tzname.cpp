// The names of _tzname before a time zone is set.
#include "time/time_zone.h"

namespace vrx {

char tz_blank_name[4] = "   ";

void tzname_reset() {
    (*xdata::_tzname)[0] = tz_blank_name;
    (*xdata::_tzname)[1] = tz_blank_name;
}

}  // namespace vrx
