// Packed file dates and times to calendar times and back.
#include "io/file_times.h"

#include "time/time_functions.h"

namespace vrx {

// Unpacks the bit fields into a local Tm for __mktime, and packs the fields from __localtime the
// other way.
double file_time_to_calendar(std::uint16_t date, std::uint16_t time) {
    Tm tm{};
    tm.tm_year = kFileYearFirst - 1900 + (date >> 9);
    tm.tm_mon = ((date >> 5) & 0xF) - 1;
    tm.tm_mday = date & 0x1F;
    tm.tm_hour = time >> 11;
    tm.tm_min = (time >> 5) & 0x3F;
    // Two-second units lose the odd second: 11 packs as 5 and reads back as 10.
    tm.tm_sec = (time & 0x1F) * 2;
    tm.tm_isdst = kDstFromRule;
    return __mktime(&tm);
}

bool calendar_to_file_time(double t, std::uint16_t *date, std::uint16_t *time) {
    Tm *tm = __localtime(&t);
    if (tm == nullptr) return false;
    int year = tm->tm_year + 1900;
    // Checked before packing: 2108 would give 128 << 9 = 65536, past the 16-bit word.
    if (year < kFileYearFirst || year > kFileYearLast) return false;
    *date = static_cast<std::uint16_t>(tm->tm_mday | (tm->tm_mon + 1) << 5 | (year - kFileYearFirst) << 9);
    *time = static_cast<std::uint16_t>(tm->tm_sec / 2 | tm->tm_min << 5 | tm->tm_hour << 11);
    return true;
}

}  // namespace vrx
