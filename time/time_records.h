// The time functions' public records (include/_vrx/time_records.h) under the
// library's names, with their layouts checked.
#ifndef VRX_TIME_TIME_RECORDS_H
#define VRX_TIME_TIME_RECORDS_H

#include <cstddef>
#include <cstdint>

#include "include/_vrx/time_records.h"

namespace vrx {

// Calendar time of the ISO forms: seconds since 1970, 32 bits.
using time_t = long;
using clock_t = long;
static_assert(sizeof(time_t) == 4);

struct Tm {
    __VRX_TM_FIELDS
};
static_assert(sizeof(Tm) == 36);
static_assert(offsetof(Tm, tm_sec) == 0 && offsetof(Tm, tm_min) == 4 && offsetof(Tm, tm_hour) == 8 &&
              offsetof(Tm, tm_mday) == 12 && offsetof(Tm, tm_mon) == 16 && offsetof(Tm, tm_year) == 20 &&
              offsetof(Tm, tm_wday) == 24 && offsetof(Tm, tm_yday) == 28 && offsetof(Tm, tm_isdst) == 32);

struct TimeB {
    __VRX_TIMEB_FIELDS(time_t)
};
struct TimeBDouble {
    __VRX_TIMEB_FIELDS(double)
};
static_assert(offsetof(TimeB, millitm) == 4 && offsetof(TimeB, timezone) == 6 && offsetof(TimeB, dstflag) == 8);
static_assert(sizeof(TimeB) == 12);
static_assert(offsetof(TimeBDouble, millitm) == 8 && offsetof(TimeBDouble, timezone) == 10 &&
              offsetof(TimeBDouble, dstflag) == 12);
static_assert(sizeof(TimeBDouble) == 16);

struct DateConventions {
    __VRX_DTCONV_FIELDS
};
static_assert(sizeof(DateConventions) == 44 * 4);
static_assert(offsetof(DateConventions, month_names) == 48 && offsetof(DateConventions, abbreviated_day_names) == 96 &&
              offsetof(DateConventions, day_names) == 124 && offsetof(DateConventions, date_time_format) == 152 &&
              offsetof(DateConventions, time_12_hour_format) == 172);

// Values of tm_isdst.
enum : int {
    kDstUnknown = -1,      // the zone has no daylight name
    kDstStandard = 0,
    kDstFirstHour = 1,     // the first hour of daylight time (its wall-clock hour was skipped)
    kDstDaylight = 2,
    kDstRepeatedHour = 3,  // the hour of standard time whose wall-clock hour repeats
    kDstFromRule = 4,      // on input to mktime: decide from the rule
};

}  // namespace vrx

#endif
