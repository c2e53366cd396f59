// The file system's packed dates and times (local time; the date word holds
// day | month << 5 | (year - 1980) << 9, the time word seconds / 2 |
// minutes << 5 | hours << 11) and calendar times.
#ifndef VRX_IO_FILE_TIMES_H
#define VRX_IO_FILE_TIMES_H

#include <cstdint>

namespace vrx {

inline constexpr int kFileYearFirst = 1980;
inline constexpr int kFileYearLast = 1980 + 127;

// The calendar time of a packed date and time, read as local time with
// daylight saving decided by the zone's rule.
double file_time_to_calendar(std::uint16_t date, std::uint16_t time);
// The packed local date and time of a calendar time; false when its year is
// outside what the 7-bit year field holds (1980 to 2107) or it has no local
// time.
bool calendar_to_file_time(double t, std::uint16_t *date, std::uint16_t *time);

}  // namespace vrx

#endif
