// The time-formatting items of the current locale (LC_TIME) for the time
// functions: day and month names, the four formats and the AM/PM texts.
// Each call reads the current time object, so a setlocale between two calls
// is seen by the second; nothing here is to be copied and kept.
#ifndef VRX_NLS_TIME_ITEMS_H
#define VRX_NLS_TIME_ITEMS_H

#include "nls/locale_internal.h"

namespace vrx {

enum class TimeFormat { kDateTime, kDate, kTime, kTime12 };  // %c, %x, %X, %r

// The current time object (its method slots strftime, strptime, wcsftime and
// localdtconv are the time functions' to fill; the C locale's are null).
inline TimeObject *current_time_object() { return current_locale.time; }

// The current time zone object (LC_TOD): minutes west of UTC and the two
// names.  setlocale points _tzname at its names when LC_TOD changes; the
// _timezone and _daylight variables, once the time functions define them,
// are to be set from it at the same place (refresh_time_zone_shortcuts in
// nls/c_locale.cpp).
inline TimeZoneObject *current_time_zone_object() { return current_locale.time_zone; }

inline const char *time_item(int item) {  // an nl_langinfo item from 2 to 45
    return current_locale.time->names[item - kItemDateTimeFormat];
}
inline const char *locale_time_format(TimeFormat which) {
    return time_item(kItemDateTimeFormat + static_cast<int>(which));
}
// weekday 0 (Sunday) to 6; month 0 (January) to 11.
inline const char *locale_day_name(int weekday, bool abbreviated) {
    return time_item((abbreviated ? kItemAbbrevDay : kItemDay) + weekday);
}
inline const char *locale_month_name(int month, bool abbreviated) {
    return time_item((abbreviated ? kItemAbbrevMonth : kItemMonth) + month);
}
inline const char *locale_am_pm(bool pm) { return time_item(pm ? kItemPm : kItemAm); }

}  // namespace vrx

#endif
