// The time category data that formatting and parsing read: names, formats,
// eras and alternative digits of the current LC_TIME, taken at every call.
#ifndef VRX_TIME_TIME_ITEMS_H
#define VRX_TIME_TIME_ITEMS_H

#include <cstddef>
#include <cstdint>

#include "time/time_records.h"

namespace vrx {

// The fields of the time category object (type 8) from its offset 36 on, in
// the object's own layout, so that the locale subsystem can hand over
// (object + 36) of any time object as it stands.
struct TimeItems {
    const char *date_format;          // %x
    const char *time_format;          // %X
    const char *date_time_format;     // %c
    const char *time_12_hour_format;  // %r; null means "%I:%M:%S %p"
    const char *abbreviated_days[7];
    const char *days[7];
    const char *abbreviated_months[12];
    const char *months[12];
    const char *am;
    const char *pm;
    const char *era;              // "" or null: no eras
    const char *era_year_format;
    const char *era_date_format;
    const char *const *alt_digits;  // texts for 0, 1, 2 ...
    std::uint16_t alt_digit_count;
    DateConventions *conventions;   // what localdtconv returns
};
inline constexpr std::size_t kTimeItemsOffset = 36;  // in the time category object
static_assert(offsetof(TimeItems, time_format) == 40 - kTimeItemsOffset &&
              offsetof(TimeItems, date_time_format) == 44 - kTimeItemsOffset &&
              offsetof(TimeItems, time_12_hour_format) == 48 - kTimeItemsOffset &&
              offsetof(TimeItems, abbreviated_days) == 52 - kTimeItemsOffset &&
              offsetof(TimeItems, days) == 80 - kTimeItemsOffset &&
              offsetof(TimeItems, abbreviated_months) == 108 - kTimeItemsOffset &&
              offsetof(TimeItems, months) == 156 - kTimeItemsOffset &&
              offsetof(TimeItems, am) == 204 - kTimeItemsOffset && offsetof(TimeItems, pm) == 208 - kTimeItemsOffset &&
              offsetof(TimeItems, era) == 212 - kTimeItemsOffset &&
              offsetof(TimeItems, era_year_format) == 216 - kTimeItemsOffset &&
              offsetof(TimeItems, era_date_format) == 220 - kTimeItemsOffset &&
              offsetof(TimeItems, alt_digits) == 224 - kTimeItemsOffset &&
              offsetof(TimeItems, alt_digit_count) == 228 - kTimeItemsOffset &&
              offsetof(TimeItems, conventions) == 232 - kTimeItemsOffset);

// The C locale's time data.
extern const TimeItems c_locale_time_items;

// Where the current time data comes from: the locale subsystem sets it to a
// function returning the current time object's items; null (the start) means
// the C locale's.
extern const TimeItems *(*time_items_source)();

inline const TimeItems &current_time_items() {
    const TimeItems *(*source)() = __atomic_load_n(&time_items_source, __ATOMIC_ACQUIRE);
    const TimeItems *items = source != nullptr ? source() : nullptr;
    return items != nullptr ? *items : c_locale_time_items;
}

// The formatter and the parser over given time data: the C locale's
// strftime and strptime methods of a time object are these with the
// object's items (object + kTimeItemsOffset); the exported functions call
// them with current_time_items().
std::size_t format_time(const TimeItems &items, char *s, std::size_t max, const char *format, const Tm *tm);
char *parse_time(const TimeItems &items, const char *text, const char *format, Tm *tm);

// The recursion guard of formatting and parsing: one bit for each conversion
// that expands a format of the locale.  A conversion met again inside its own
// expansion is not expanded a second time.
enum : std::uint8_t {
    kGuardTime = 0x01,          // %X
    kGuardDate = 0x02,          // %x
    kGuardDateTime = 0x04,      // %c
    kGuardEraTime = 0x08,       // %EX
    kGuardEraDate = 0x10,       // %Ex
    kGuardEraYear = 0x20,       // %EY
    kGuardEraDateTime = 0x40,   // %Ec
    kGuardTime12Hour = 0x80,    // %r
};

inline const char *time_12_hour_format(const TimeItems &items) {
    return items.time_12_hour_format != nullptr ? items.time_12_hour_format : "%I:%M:%S %p";
}

// One era of an era description ("+:1:1989/01/08:+*:Heisei:%EC%Ey"): where
// it starts and ends, how its years are counted, its name and format.
struct Era {
    bool backward;  // direction '-': years counted back from the start
    long offset;    // the era year of the start year
    long start[3];  // year, month, day
    long end[3];
    bool open_past, open_future;  // end "-*", "+*"
    const char *name;
    std::size_t name_length;
    const char *format;
    std::size_t format_length;
};

// The era of `description` that contains year/month/day (year as a year, not
// years since 1900); false if none does.
bool find_era(const char *description, long year, int month, int day, Era *out);
// Finds an era by name at the start of `text` (the longest that matches).
bool find_era_by_name(const char *description, const char *text, Era *out);
// The era at `index` (0 the first well-formed entry); false past the last.
bool era_at(const char *description, int index, Era *out);
// The era's own format, which is a part of the description and not
// terminated, as a terminated text in `buffer` (cut to fit).
void copy_era_format(const Era &era, char *buffer, std::size_t size);
// The year within the era of a year, and back.
long era_year_of(const Era &era, long year);
long year_of_era_year(const Era &era, long era_year);

}  // namespace vrx

#endif
