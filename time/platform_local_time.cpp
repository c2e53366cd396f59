// The system's local date and time (DosGetDateTime, and so _SysGetDateTime)
// in the library's own time zone: the platform asks this source, so that
// what the system shows as local time and what localtime makes of time()
// agree, and the host's reading of TZ plays no part.
#include <vrxplat/utc_clock.h>

#include "time/calendar.h"
#include "time/time_functions.h"
#include "time/time_zone.h"

namespace vrx {

namespace {

int library_local_time(std::int64_t utc_seconds, plat_datetime *local) {
    const TimeZoneObject &zone = *current_time_zone();
    Tm tm{};
    if (!calendar::local_time_of(zone, static_cast<double>(utc_seconds), &tm)) return 1;
    long year = static_cast<long>(tm.tm_year) + 1900;
    if (year < 0 || year > 0xFFFF) return 1;
    local->hours = static_cast<std::uint8_t>(tm.tm_hour);
    local->minutes = static_cast<std::uint8_t>(tm.tm_min);
    local->seconds = static_cast<std::uint8_t>(tm.tm_sec);
    local->day = static_cast<std::uint8_t>(tm.tm_mday);
    local->month = static_cast<std::uint8_t>(tm.tm_mon + 1);
    local->year = static_cast<std::uint16_t>(year);
    local->timezone = static_cast<std::int16_t>(zone_offset_seconds(zone) / 60);
    local->weekday = static_cast<std::uint8_t>(tm.tm_wday);
    return 0;
}

}  // namespace

void time_set_platform_local_time(bool set) { DosPlatSetLocalTimeSource(set ? library_local_time : nullptr); }

}  // namespace vrx
