// _tzset: the library's own zone object, filled from TZ, becomes the current
// zone.
//
// TZ is "SSS[[-]h[:m[:s]][DDD[,sm,sw,sd,st,em,ew,ed,et,shift]]]": three
// letters of standard time, its offset west of UTC, up to three letters of
// daylight time and the nine numbers of the daylight rule (start month, week,
// day and time, end month, week, day and time, shift in seconds).  What
// cannot be read is ignored from that point on.
#include "process/environment.h"
#include "nls/char_tables.h"
#include "time/time_zone.h"

namespace vrx {

namespace {

char standard_name[4] = "   ";
char daylight_name[4] = "   ";
char utc_name[] = "UTC";

bool is_space(char c) { return (ctype_of(static_cast<unsigned char>(c)) & kCtSpace) != 0; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A run of decimal digits (possibly empty); values saturate at 99999, so
// that the offset arithmetic cannot overflow.
long read_digits(const char *&p) {
    long value = 0;
    for (; is_digit(*p); ++p) value = value < 10000 ? value * 10 + (*p - '0') : 99999;
    return value;
}

// A name of at most three characters into a four-byte field.
void copy_name(char *field, const char *name) {
    int i = 0;
    for (; i < 3 && name[i] != '\0'; ++i) field[i] = name[i];
    field[i] = '\0';
}

void set_names(const char *standard, const char *daylight) {
    (*xdata::_tzname)[0] = standard_name;
    (*xdata::_tzname)[1] = daylight_name;
    copy_name(standard_name, standard);
    copy_name(daylight_name, daylight);
}

// The nine rule numbers after the daylight name; true if all are present,
// within their limits, and the text ends after the last.
bool read_rule(const char *p, std::int32_t out[9]) {
    for (int i = 0; i < 9; ++i) {
        if (*p != ',') return false;
        ++p;
        while (is_space(*p)) ++p;
        long sign = 1;
        if (*p == '+' || *p == '-') sign = *p++ == '-' ? -1 : 1;
        if (!is_digit(*p)) return false;
        out[i] = static_cast<std::int32_t>(sign * read_digits(p));
    }
    if (*p != '\0') return false;
    for (int half = 0; half < 2; ++half) {
        std::int32_t month = out[half * 4], week = out[half * 4 + 1], day = out[half * 4 + 2],
                     time = out[half * 4 + 3];
        if (month < 1 || month > 12 || week < -4 || week > 4) return false;
        if (week == 0 ? (day < 1 || day > 31) : (day < 0 || day > 6)) return false;
        if (time < 0 || time > 86400) return false;
    }
    return out[8] >= 0 && out[8] <= 86400;
}

}  // namespace

TimeZoneObject tzset_time_zone = {
    kTimeZoneObjectType, kLocaleObjectMagic, kBuiltInObjectVersion, 0, nullptr, 0, 0, standard_name, daylight_name,
    0, 0, 0, 0, 0, 0, 0, 0, 0, utc_name,
};

void _tzset() { tzset_from_text(getenv("TZ")); }

void tzset_from_text(const char *tz) {
    TimeZoneObject &zone = tzset_time_zone;
    install_time_zone(&zone);
    if (tz == nullptr || tz[0] == '\0') {
        set_names("   ", "   ");
        zone.offset_minutes = 0;
        *xdata::_timezone = 0;
        *xdata::_daylight = 1;
        return;
    }
    if (tz[1] == '\0' || tz[2] == '\0') return;
    char standard[4] = {tz[0], tz[1], tz[2], '\0'};
    const char *p = tz + 3;
    if (*p == '\0') {
        set_names(standard, "");
        zone.offset_minutes = 0;
        *xdata::_timezone = 0;
        *xdata::_daylight = 0;
        return;
    }
    long sign = 1;
    if (*p == '-') {
        sign = -1;
        ++p;
    }
    if (*p == '+' || *p == '-') sign *= *p++ == '-' ? -1 : 1;
    long hours = read_digits(p), minutes = 0, seconds = 0;
    if (*p == ':') {
        ++p;
        minutes = read_digits(p);
        if (*p == ':') {
            ++p;
            seconds = read_digits(p);
        }
    }
    zone.offset_minutes = static_cast<std::int32_t>(sign * (hours * 60 + minutes + (seconds + 30) / 60));
    *xdata::_timezone = sign * (hours * 3600 + minutes * 60 + seconds);
    if (*p == '\0') {
        set_names(standard, "");
        *xdata::_daylight = 0;
        return;
    }
    char daylight[4] = {};
    for (int i = 0; i < 3 && *p != '\0'; ++i) daylight[i] = *p++;
    set_names(standard, daylight);
    *xdata::_daylight = 1;
    if (*p == '\0') return;
    std::int32_t rule[9];
    if (!read_rule(p, rule)) return;
    zone.start_month = rule[0];
    zone.start_week = rule[1];
    zone.start_day = rule[2];
    zone.start_time = rule[3];
    zone.end_month = rule[4];
    zone.end_week = rule[5];
    zone.end_day = rule[6];
    zone.end_time = rule[7];
    zone.shift = rule[8];
}

}  // namespace vrx
