// The time zone: the zone category object the conversions read, the
// library's own object that _tzset fills from TZ, and the exported zone
// variables.
#ifndef VRX_TIME_TIME_ZONE_H
#define VRX_TIME_TIME_ZONE_H

#include <cstddef>
#include <cstdint>

#include "runtime/exported_data.h"

namespace vrx {

// The time zone category object of a locale (type 11).  Locale modules build
// objects of this layout, so the offsets are fixed.
struct TimeZoneObject {
    std::uint16_t type;           // 11
    std::uint16_t magic;          // 0x4C43
    std::uint32_t version;        // 0x00040000 in the built-in objects
    std::uint32_t reserved;
    void (*init)(void *locale);   // may be null
    std::uint32_t module_word;    // belongs to the module
    std::int32_t offset_minutes;  // west positive; a magnitude above 1440: no offset here
    const char *standard_name;
    const char *daylight_name;    // null or empty: no daylight time
    std::int32_t start_month, end_month;  // 1-12
    std::int32_t start_week, end_week;    // -4 to 4
    std::int32_t start_day, end_day;
    std::int32_t start_time, end_time;    // seconds after midnight
    std::int32_t shift;                   // seconds
    const char *utc_name;                 // "UTC"
};
static_assert(offsetof(TimeZoneObject, offset_minutes) == 20 && offsetof(TimeZoneObject, standard_name) == 24 &&
              offsetof(TimeZoneObject, daylight_name) == 28 && offsetof(TimeZoneObject, start_month) == 32 &&
              offsetof(TimeZoneObject, end_month) == 36 && offsetof(TimeZoneObject, start_week) == 40 &&
              offsetof(TimeZoneObject, end_week) == 44 && offsetof(TimeZoneObject, start_day) == 48 &&
              offsetof(TimeZoneObject, end_day) == 52 && offsetof(TimeZoneObject, start_time) == 56 &&
              offsetof(TimeZoneObject, end_time) == 60 && offsetof(TimeZoneObject, shift) == 64 &&
              offsetof(TimeZoneObject, utc_name) == 68);
static_assert(sizeof(TimeZoneObject) == 72);

inline constexpr std::uint16_t kTimeZoneObjectType = 11;
inline constexpr std::uint16_t kLocaleObjectMagic = 0x4C43;
inline constexpr std::uint32_t kBuiltInObjectVersion = 0x00040000;
// An offset in minutes of larger magnitude means "no offset in the object".
inline constexpr std::int32_t kMaxZoneOffsetMinutes = 1440;

// The name _tzname shows while no time zone is set: three blanks.
extern char tz_blank_name[4];

// The C locale's zone: offset 0, both names three blanks, no rule.
extern TimeZoneObject c_locale_time_zone;
// The library's own zone object, filled by _tzset.
extern TimeZoneObject tzset_time_zone;

// The zone object the conversions read.  setlocale for LC_TOD installs a
// locale's object with install_time_zone (and refreshes the exported zone
// variables itself); _tzset installs tzset_time_zone.  Until either happens
// it is the C locale's.
TimeZoneObject *current_time_zone();
void install_time_zone(TimeZoneObject *zone);
// What setlocale does for LC_TOD: installs `zone` (null: the C locale's) and
// sets _timezone (its minutes x 60), _tzname (its two names) and _daylight
// (1 if it has a daylight name).
void install_locale_time_zone(TimeZoneObject *zone);

// Offset of local standard time, seconds west of UTC: the object's minutes,
// or the fallback of the runtime block when the object carries none.
std::int32_t zone_offset_seconds(const TimeZoneObject &zone);
bool zone_has_daylight_name(const TimeZoneObject &zone);

// Points both names of _tzname at the blank name (start-up).
void tzname_reset();
// Makes the system's local date and time (DosGetDateTime) that of the
// current zone (start-up), or hands it back to the platform (false).
void time_set_platform_local_time(bool set);

void _tzset();
// _tzset with `tz` as the value of TZ (null: unset).
void tzset_from_text(const char *tz);

}  // namespace vrx

// The exported zone variables (time/exported_data.cpp): the names of standard
// and daylight time (both the blank name until a zone is set), the offset in
// seconds west of UTC and whether the zone has daylight time.
VRX_DECLARE_EXPORTED_DATA(char *[2], _tzname);
VRX_DECLARE_EXPORTED_DATA(long, _timezone);
VRX_DECLARE_EXPORTED_DATA(int, _daylight);

#endif
