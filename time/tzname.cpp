// The zone objects the library holds itself, and the choice of the current
// one.
#include "runtime/runtime_data.h"
#include "time/time_zone.h"

namespace vrx {

// Keeps one shared pointer to the zone object in use and answers offset and daylight questions
// from such objects. Installing swaps the pointer and copies nothing, so an installed object must
// stay alive while it is current. The locale variant also republishes the exported variables from
// it.
char tz_blank_name[4] = "   ";

namespace {

char kUtcName[] = "UTC";

TimeZoneObject *current_zone = &c_locale_time_zone;

}  // namespace

TimeZoneObject c_locale_time_zone = {
    kTimeZoneObjectType, kLocaleObjectMagic, kBuiltInObjectVersion, 0, nullptr, 0, 0, tz_blank_name, tz_blank_name,
    0, 0, 0, 0, 0, 0, 0, 0, 0, kUtcName,
};

// Pairs with the release store in install_time_zone: a reader sees the fields written before the
// pointer was installed.
TimeZoneObject *current_time_zone() { return __atomic_load_n(&current_zone, __ATOMIC_ACQUIRE); }

void install_time_zone(TimeZoneObject *zone) {
    __atomic_store_n(&current_zone, zone != nullptr ? zone : &c_locale_time_zone, __ATOMIC_RELEASE);
}

void install_locale_time_zone(TimeZoneObject *zone) {
    install_time_zone(zone);
    // Read back because the argument may be null; the installed pointer never is.
    TimeZoneObject &z = *current_time_zone();
    *xdata::_timezone = static_cast<long>(z.offset_minutes) * 60;
    // The exported names are not const, but a program must not write them.
    (*xdata::_tzname)[0] = const_cast<char *>(z.standard_name != nullptr ? z.standard_name : "");
    (*xdata::_tzname)[1] = const_cast<char *>(z.daylight_name != nullptr ? z.daylight_name : "");
    *xdata::_daylight = zone_has_daylight_name(z) ? 1 : 0;
}

std::int32_t zone_offset_seconds(const TimeZoneObject &zone) {
    std::int32_t minutes = zone.offset_minutes;
    // Both limits are valid: 1440 gives 86400, while 1441 takes the fallback.
    if (minutes >= -kMaxZoneOffsetMinutes && minutes <= kMaxZoneOffsetMinutes) return minutes * 60;
    return static_cast<std::int32_t>(runtime_globals.tz_fallback_seconds);
}

// Blanks count as a name, so the C locale's zone gives true and _daylight becomes 1.
bool zone_has_daylight_name(const TimeZoneObject &zone) {
    return zone.daylight_name != nullptr && zone.daylight_name[0] != '\0';
}

void tzname_reset() {
    (*xdata::_tzname)[0] = tz_blank_name;
    (*xdata::_tzname)[1] = tz_blank_name;
}

}  // namespace vrx
