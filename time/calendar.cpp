// The calendar arithmetic (calendar.h).
#include "time/calendar.h"

#include <limits>

namespace vrx::calendar {

namespace {

constexpr int kDaysBefore[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};

// Fields of 32 bits reach at most about 245,000 years from their year, so
// an earlier year cannot give a result of 0 or more.
constexpr std::int64_t kEarliestYearsBack = 300000;

// Four years of 365, 365, 365 and 366 days, counted from 1 January of a
// year that follows a leap year (1969 is one: 1968 was leap).
constexpr std::int64_t kDaysPerCycle = 4 * 365 + 1;

// Day of the year a rule field names, in a year whose 1 January is day
// `jan1` (counted from 1970-01-01).  Month 1-12.
int rule_day(int month, int week, int day, std::int64_t jan1, bool leap) {
    int first = days_before_month(month - 1, leap);
    if (week == 0) return first + day - 1;
    if (week > 0) {
        int first_sunday = first + static_cast<int>(floor_mod(7 - weekday_of(jan1 + first), 7));
        return first_sunday + 7 * (week - 1) + day;
    }
    int last = first + days_in_month(month - 1, leap) - 1;
    int last_sunday = last - weekday_of(jan1 + last);
    return last_sunday - 7 * (-week - 1) + day;
}

bool rule_usable(const TimeZoneObject &zone) {
    return zone.start_month >= 1 && zone.start_month <= 12 && zone.end_month >= 1 && zone.end_month <= 12;
}

}  // namespace

int days_before_month(int month, bool leap) { return kDaysBefore[leap ? 1 : 0][month]; }

int days_in_month(int month, bool leap) {
    return kDaysBefore[leap ? 1 : 0][month + 1] - kDaysBefore[leap ? 1 : 0][month];
}

std::int64_t days_before_year(std::int64_t year) {
    // Years since 1969, in whole cycles of four and what is left over.
    std::int64_t y = year - 1969;
    return 365 * y + floor_div(y, 4) - 365;
}

YearDay year_day_of(std::int64_t days) {
    std::int64_t d = days + 365;  // from 1969-01-01
    std::int64_t cycle = floor_div(d, kDaysPerCycle);
    int rest = static_cast<int>(d - cycle * kDaysPerCycle);
    int year_in_cycle = rest / 365;
    if (year_in_cycle == 4) year_in_cycle = 3;  // the last day of the leap year
    YearDay out;
    out.year = 1969 + 4 * cycle + year_in_cycle;
    out.yday = rest - 365 * year_in_cycle;
    out.leap = year_in_cycle == 3;
    return out;
}

bool fill_broken_down(Tm *out, std::int64_t clock_seconds, int isdst) {
    std::int64_t days = floor_div(clock_seconds, kSecondsPerDay);
    int s = static_cast<int>(clock_seconds - days * kSecondsPerDay);
    YearDay yd = year_day_of(days);
    std::int64_t tm_year = yd.year - 1900;
    if (tm_year > std::numeric_limits<int>::max() || tm_year < std::numeric_limits<int>::min()) return false;
    int month = yd.yday / 32;  // never past the month: no month before December has 32 days
    while (month < 11 && days_before_month(month + 1, yd.leap) <= yd.yday) ++month;
    out->tm_sec = s % 60;
    out->tm_min = s / 60 % 60;
    out->tm_hour = s / 3600;
    out->tm_mday = yd.yday - days_before_month(month, yd.leap) + 1;
    out->tm_mon = month;
    out->tm_year = static_cast<int>(tm_year);
    out->tm_wday = weekday_of(days);
    out->tm_yday = yd.yday;
    out->tm_isdst = isdst;
    return true;
}

int daylight_state(const TimeZoneObject &zone, std::int64_t standard) {
    if (!zone_has_daylight_name(zone)) return kDstUnknown;
    if (!rule_usable(zone)) return kDstStandard;
    std::int64_t days = floor_div(standard, kSecondsPerDay);
    std::int64_t s = standard - days * kSecondsPerDay;
    YearDay yd = year_day_of(days);
    std::int64_t jan1 = days - yd.yday;
    int m = yd.yday;
    int start = rule_day(zone.start_month, zone.start_week, zone.start_day, jan1, yd.leap);
    int end = rule_day(zone.end_month, zone.end_week, zone.end_day, jan1, yd.leap);
    std::int64_t shift = zone.shift;
    bool inside = end < start ? (m > start || m < end) : (m > start && m < end);
    if (inside || (m == start && s >= zone.start_time + shift) || (m == end && s < zone.end_time - shift))
        return kDstDaylight;
    if (m == start && s >= zone.start_time && s < zone.start_time + shift) return kDstFirstHour;
    if (m == end && s >= zone.end_time - shift && s < zone.end_time) return kDstRepeatedHour;
    return kDstStandard;
}

bool whole_seconds(double t, std::int64_t *seconds) {
    constexpr double kLimit = 4611686018427387904.0;  // 2^62
    if (!(t > -kLimit && t < kLimit)) return false;   // NaN too
    std::int64_t whole = static_cast<std::int64_t>(t);  // towards zero
    if (static_cast<double>(whole) > t) --whole;
    *seconds = whole;
    return true;
}

bool local_time_of(const TimeZoneObject &zone, double t, Tm *out) {
    std::int64_t seconds;
    if (t == -1.0 || !whole_seconds(t, &seconds)) return false;
    std::int64_t standard = seconds - zone_offset_seconds(zone);
    int state = daylight_state(zone, standard);
    // Daylight time shows the clock moved on by the shift; the repeated hour
    // after it is standard time again.
    std::int64_t shown = standard;
    if (state == kDstFirstHour || state == kDstDaylight) shown += zone.shift;
    return fill_broken_down(out, shown, state);
}

bool universal_time_of(double t, Tm *out) {
    std::int64_t seconds;
    if (t == -1.0 || !whole_seconds(t, &seconds)) return false;
    return fill_broken_down(out, seconds, kDstStandard);
}

double calendar_time_of(const TimeZoneObject &zone, const Tm &tm) {
    std::int64_t year = std::int64_t{tm.tm_year} + 1900 + floor_div(tm.tm_mon, 12);
    int month = static_cast<int>(floor_mod(tm.tm_mon, 12));
    // A year before 1970 is refused only through its result: 1969-12-32 is
    // 1970-01-01.  The bound keeps the arithmetic far from overflow.
    if (year < 1970 - kEarliestYearsBack || year > kLastYear) return -1;
    std::int64_t days = days_before_year(year) + days_before_month(month, is_leap(year)) + tm.tm_mday - 1;
    // What the wall clock shows, counted as if it were standard time.
    std::int64_t wall = days * kSecondsPerDay + std::int64_t{tm.tm_hour} * 3600 + std::int64_t{tm.tm_min} * 60 +
                        tm.tm_sec;
    std::int64_t result = wall + zone_offset_seconds(zone);
    int hint = tm.tm_isdst;
    if (hint != kDstStandard) {
        int state = daylight_state(zone, wall);
        // A daylight-time reading is the shift earlier.  A reading in the
        // repeated hour is its daylight pass, unless the hint names the
        // standard pass (as localtime marks it); a reading in the skipped hour
        // is taken as standard time.
        if (state == kDstDaylight || (state == kDstRepeatedHour && hint != kDstRepeatedHour)) result -= zone.shift;
    }
    if (result < 0) return -1;
    return static_cast<double>(result);
}

}  // namespace vrx::calendar
