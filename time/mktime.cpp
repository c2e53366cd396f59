// mktime and __mktime: broken-down local time to calendar time.
//
// The record is then rewritten as localtime shows the result, so that
// mktime and localtime are each other's inverse, also in the hours around
// the daylight changes.
#include "time/calendar.h"
#include "time/time_functions.h"

namespace vrx {

double __mktime(Tm *tm) {
    if (tm == nullptr) return -1;
    const TimeZoneObject &zone = *current_time_zone();
    double t = calendar::calendar_time_of(zone, *tm);
    if (t < 0) return -1;
    Tm out;
    if (!calendar::local_time_of(zone, t, &out)) return -1;
    *tm = out;
    return t;
}

time_t mktime(Tm *tm) {
    if (tm == nullptr) return -1;
    Tm saved = *tm;
    double t = __mktime(tm);
    if (t > 2147483647.0) {
        // Not representable as a 32-bit calendar time: the record stays.
        *tm = saved;
        return -1;
    }
    return static_cast<time_t>(t);
}

}  // namespace vrx
