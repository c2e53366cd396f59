// time and __time: the current calendar time.
//
// The system clock is taken to show the local time of the library's own
// zone, so reading it and undoing the zone (mktime of the local date and
// time) gives the clock's universal time; the library reads that directly
// (the host's clock in universal time), which is also exact in the hour that
// repeats when daylight time ends.
#include <vrxplat/utc_clock.h>

#include "time/time_functions.h"

namespace vrx {

double current_calendar_time(unsigned *milliseconds) {
    plat_utc_time now{};
    DosPlatQueryUtcTime(&now);
    if (milliseconds != nullptr) *milliseconds = now.milliseconds;
    return now.seconds < 0 ? -1.0 : static_cast<double>(now.seconds);
}

double __time(double *t) {
    double now = current_calendar_time(nullptr);
    if (t != nullptr) *t = now;
    return now;
}

time_t time(time_t *t) {
    double now = __time(nullptr);
    // A time past the 32-bit range has no ISO form.
    time_t result = now > 2147483647.0 ? -1 : static_cast<time_t>(now);
    if (t != nullptr) *t = result;
    return result;
}

}  // namespace vrx
