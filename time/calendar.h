// The calendar arithmetic of the time functions: day counts in closed form,
// the daylight rule of a zone, and the conversion of calendar time into
// broken-down time.
//
// The calendar has a leap year every fourth year, with no century rule, so
// that mktime and the conversions agree with each other everywhere; for the
// years 1901 to 2099 this is the Gregorian calendar.
#ifndef VRX_TIME_CALENDAR_H
#define VRX_TIME_CALENDAR_H

#include <cstdint>

#include "time/time_records.h"
#include "time/time_zone.h"

namespace vrx::calendar {

inline constexpr std::int64_t kSecondsPerDay = 86400;
// The largest year mktime accepts.
inline constexpr std::int64_t kLastYear = 285618383;

constexpr std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
constexpr std::int64_t floor_mod(std::int64_t a, std::int64_t b) { return a - floor_div(a, b) * b; }

constexpr bool is_leap(std::int64_t year) { return floor_mod(year, 4) == 0; }

// Days of the year before month `month` (0-11).
int days_before_month(int month, bool leap);
int days_in_month(int month, bool leap);

// Days from 1970-01-01 to 1 January of `year`.
std::int64_t days_before_year(std::int64_t year);

struct YearDay {
    std::int64_t year;
    int yday;  // 0-365
    bool leap;
};
// The year and day of the year of a day counted from 1970-01-01.
YearDay year_day_of(std::int64_t days);

// Weekday (0 Sunday) of a day counted from 1970-01-01 (a Thursday).
inline int weekday_of(std::int64_t days) { return static_cast<int>(floor_mod(days + 4, 7)); }

// Fills the fields of `out` from seconds counted from 1970-01-01 00:00 on the
// clock shown, with tm_isdst = isdst.  False if the year does not fit.
bool fill_broken_down(Tm *out, std::int64_t clock_seconds, int isdst);

// The daylight state of a reading of the standard-time clock, `standard`
// seconds from 1970-01-01 00:00 local standard time:
//   kDstUnknown    the zone has no daylight name;
//   kDstStandard   outside daylight time (or the rule is not usable);
//   kDstFirstHour  in the first `shift` seconds of daylight time;
//   kDstDaylight   in daylight time after its first hour;
//   kDstRepeatedHour  in the first `shift` seconds after daylight time ends.
// Read as an instant, the first hour and daylight time show the clock moved
// on by the shift.  Read as what the wall clock shows (mktime), the first
// hour is the skipped hour, and the repeated hour is shown twice.
int daylight_state(const TimeZoneObject &zone, std::int64_t standard);

// Whole seconds of a calendar time given as a double (fractions dropped
// towards minus infinity); false for NaN and magnitudes of 2^62 or more.
bool whole_seconds(double t, std::int64_t *seconds);

// The local time of calendar time t in `zone`; false for t = -1 and values
// out of range.
bool local_time_of(const TimeZoneObject &zone, double t, Tm *out);
// The universal time of t; false likewise.
bool universal_time_of(double t, Tm *out);

// The calendar time of broken-down local time (mktime's arithmetic); the
// fields are not changed.  Returns -1 for years out of range and results
// below 0.
double calendar_time_of(const TimeZoneObject &zone, const Tm &tm);

}  // namespace vrx::calendar

#endif
