// _ftime and __ftime: the current time with its milliseconds, the zone's
// offset in minutes and the daylight state.
#include "time/calendar.h"
#include "time/time_functions.h"

namespace vrx {

void __ftime(TimeBDouble *tb) {
    if (tb == nullptr) return;
    unsigned milliseconds = 0;
    double now = current_calendar_time(&milliseconds);
    Tm local{};
    const TimeZoneObject &zone = *current_time_zone();
    int dst = calendar::local_time_of(zone, now, &local) ? local.tm_isdst : 0;
    tb->time = now;
    // The system's clock counts hundredths of a second.
    tb->millitm = static_cast<unsigned short>(milliseconds / 10 * 10);
    tb->timezone = static_cast<short>(*xdata::_timezone / 60);
    tb->dstflag = static_cast<short>(dst);
}

void _ftime(TimeB *tb) {
    if (tb == nullptr) return;
    TimeBDouble wide{};
    __ftime(&wide);
    tb->time = wide.time > 2147483647.0 ? -1 : static_cast<time_t>(wide.time);
    tb->millitm = wide.millitm;
    tb->timezone = wide.timezone;
    tb->dstflag = wide.dstflag;
}

}  // namespace vrx
