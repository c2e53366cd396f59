// strftime: broken-down time to text following the current time data.
#include "string/string_functions.h"
#include "time/calendar.h"
#include "time/time_digits.h"
#include "time/time_functions.h"
#include "time/time_items.h"
#include "time/time_text.h"
#include "time/time_zone.h"

namespace vrx {

namespace {

using calendar::floor_div;
using calendar::floor_mod;

// The century rule applies here, unlike in calendar::is_leap: 1900 is leap there but not here,
// 2000 is leap in both.
constexpr bool gregorian_leap(long long year) {
    return floor_mod(year, 4) == 0 && (floor_mod(year, 100) != 0 || floor_mod(year, 400) == 0);
}

// ISO 8601 week number: weeks start on Monday, and week 1 is the one that
// holds the year's first Thursday.
int iso_week(const Tm &tm) {
    int yday = tm.tm_yday;
    int weekday = static_cast<int>(floor_mod(tm.tm_wday + 6, 7));  // 0 Monday
    // The quotient is 0 for days before week 1. With 1 January a Thursday (3) it is (0 - 3 + 10) /
    // 7 = 1; with a Friday (4) it is 6 / 7 = 0.
    int week = static_cast<int>(floor_div(yday - weekday + 10, 7));
    long long year = static_cast<long long>(tm.tm_year) + 1900;
    // Weekday (0 Monday) of 1 January of this year.
    auto weeks_in = [](int jan1, bool leap) { return jan1 == 3 || (leap && jan1 == 2) ? 53 : 52; };
    // Stepping back yday days from today's weekday gives that of 1 January. A year has 53 weeks if
    // it starts on a Thursday, or on a Wednesday when leap.
    int jan1 = static_cast<int>(floor_mod(weekday - yday, 7));
    // These days belong to the last week of the year before. For Friday 1 January 2021, jan1 is 4
    // and 2020 is leap, so prior_jan1 is (4 - 366) mod 7 = 2 and the result is 53.
    if (week < 1) {
        bool prior_leap = gregorian_leap(year - 1);
        int prior_jan1 = static_cast<int>(floor_mod(jan1 - (prior_leap ? 366 : 365), 7));
        return weeks_in(prior_jan1, prior_leap);
    }
    // Late December can already be in week 1 of the next year. Tuesday 31 December 2024 gives (365
    // - 1 + 10) / 7 = 53, but that year starts on a Monday and has 52 weeks, so the result is 1.
    if (week > weeks_in(jan1, gregorian_leap(year))) return 1;
    return week;
}

// Output state for one formatting call. Conversions append through put, and formats nested in
// other formats come back through expand on the same object, so they share the position, the full
// flag and the guard bits.
class Formatter {
public:
    Formatter(const TimeItems &items, char *out, std::size_t max, const Tm &tm)
        : out_(out), max_(max), tm_(tm), items_(items) {}

    // Expands `format`; false once the output is full.
    bool expand(const char *format);

    // put keeps length_ below max_, so the terminator has room. After an overflow the buffer holds
    // the terminated part that fitted, but the result is 0.
    std::size_t finish() {
        if (max_ != 0) out_[length_] = '\0';
        return full_ ? 0 : length_;
    }

private:
    // Appends n bytes, a character at a time while it and the terminator
    // fit; a double-byte character is never split.
    bool put(const char *s, std::size_t n) {
        for (std::size_t i = 0; i < n;) {
            if (full_) return false;
            // A lead byte that is the last of the n bytes has no partner and is copied alone.
            std::size_t unit = i + 1 < n && is_lead_byte(static_cast<unsigned char>(s[i])) ? 2 : 1;
            // The extra 1 is the terminator's place. With max_ 3 and length_ 1, a single byte fits
            // (3) but a double-byte character does not (4).
            if (length_ + unit + 1 > max_) {
                full_ = true;
                return false;
            }
            for (std::size_t k = 0; k < unit; ++k) out_[length_++] = s[i++];
        }
        return !full_;
    }
    // A null text counts as empty and succeeds.
    bool put_text(const char *s) { return s == nullptr || put(s, strlen(s)); }
    bool put_char(char c) { return put(&c, 1); }

    // The last `digits` digits of value, zeros in front; a '-' first for a
    // negative value.
    bool put_number(long long value, unsigned digits) {
        char text[24];
        char *p = text;
        unsigned long long magnitude = static_cast<unsigned long long>(value);
        if (value < 0) {
            *p++ = '-';
            // Negating in unsigned arithmetic also works for the lowest long long, whose positive
            // value does not fit the signed type. With two digits, -5 becomes "-05".
            magnitude = 0ull - magnitude;
        }
        p = write_last_digits(p, magnitude, digits);
        return put(text, static_cast<std::size_t>(p - text));
    }

    // put_alternative indexes the table without a check, so this must hold for the value first.
    bool has_alternative(long long value) const {
        return value >= 0 && value < items_.alt_digit_count && items_.alt_digits != nullptr;
    }
    // A number through the alternative digits; `pad` is the text before a
    // value below 10 (%Od, %Oe).
    bool put_alternative(long long value, const char *pad) {
        if (pad != nullptr && value < 10 && !put_text(pad)) return false;
        return put_text(items_.alt_digits[value]);
    }

    bool put_name(const char *const *names, int count, int index) {
        // An index out of range names nothing the table has.
        return put_text(index >= 0 && index < count ? names[index] : "?");
    }

    // The bit is set while its format is being expanded. If that format contains its own
    // conversion, such as %x inside date_format, the inner one adds nothing instead of recursing
    // without end. Other bits stay free, so date_time_format may use %x.
    bool guarded(std::uint8_t bit, const char *format) {
        if (format == nullptr || (guard_ & bit) != 0) return true;
        guard_ |= bit;
        bool ok = expand(format);
        // Clearing the bit lets the same conversion appear again later in the outer format.
        guard_ &= static_cast<std::uint8_t>(~bit);
        return ok;
    }

    static bool is_set(const char *s) { return s != nullptr && s[0] != '\0'; }

    // The call is qualified because the plain name would find this member. The month is passed as
    // 1-12.
    bool find_era(Era *era) const {
        return is_set(items_.era) &&
               vrx::find_era(items_.era, static_cast<long>(tm_.tm_year) + 1900, tm_.tm_mon + 1, tm_.tm_mday, era);
    }

    // Fields of the week numbers.
    int jan1_weekday() const { return static_cast<int>(floor_mod(tm_.tm_wday - tm_.tm_yday, 7)); }
    // `first` is the day of the year on which week 1 starts; earlier days are in week 0. With
    // first = 3, day 2 gives 0, day 3 gives 1 and day 10 gives 2.
    int week_from(int first) const { return tm_.tm_yday < first ? 0 : (tm_.tm_yday - first) / 7 + 1; }
    // If 1 January is a Wednesday (3), the first Sunday is day 4, which is 5 January, and the
    // first Monday is day 5.
    int sunday_week() const { return week_from(static_cast<int>(floor_mod(7 - jan1_weekday(), 7))); }
    int monday_week() const { return week_from(static_cast<int>(floor_mod(8 - jan1_weekday(), 7))); }
    // Hours 0 and 12 both give 12, and 13 gives 1.
    int hour12() const {
        int h = static_cast<int>(floor_mod(tm_.tm_hour, 12));
        return h == 0 ? 12 : h;
    }
    long long year() const { return static_cast<long long>(tm_.tm_year) + 1900; }

    bool plain(char c);
    bool era_form(char c, const char *conversion);
    bool alternative(char c);
    bool zone_name();

    char *out_;
    std::size_t max_;
    // Bytes written so far, without the terminator.
    std::size_t length_ = 0;
    // Once set it is never cleared, so a shorter text cannot slip in after one that did not fit.
    bool full_ = false;
    std::uint8_t guard_ = 0;
    // Both references must outlive the formatter; nothing is copied from the record or the items.
    const Tm &tm_;
    const TimeItems &items_;
};

bool Formatter::zone_name() {
    // The names come from the zone current at the time of the call; the record supplies only
    // tm_isdst.
    const TimeZoneObject &zone = *current_time_zone();
    // Daylight time shows the daylight name; standard time, the repeated
    // hour after daylight time and an unknown state show the standard name.
    bool daylight = tm_.tm_isdst > 0 && tm_.tm_isdst != kDstRepeatedHour && zone_has_daylight_name(zone);
    return put_text(daylight ? zone.daylight_name : zone.standard_name);
}

// The conversions without a modifier (`c` is one of them); false only when
// the output is full.
bool Formatter::plain(char c) {
    switch (c) {
    case 'a': return put_name(items_.abbreviated_days, 7, tm_.tm_wday);
    case 'A': return put_name(items_.days, 7, tm_.tm_wday);
    case 'b':
    case 'h': return put_name(items_.abbreviated_months, 12, tm_.tm_mon);
    case 'B': return put_name(items_.months, 12, tm_.tm_mon);
    case 'c': return guarded(kGuardDateTime, items_.date_time_format);
    // Floor division here and floor_mod in %y keep the two parts consistent for negative years:
    // year -1 gives century -1 and year 99.
    case 'C': return put_number(floor_div(year(), 100), 2);
    case 'd': return put_number(tm_.tm_mday, 2);
    // Fixed formats need no guard, as they contain no conversion that leads back to themselves.
    case 'D': return expand("%m/%d/%y");
    case 'e':
        // Day 5 becomes " 5". Negative days skip this branch and are written with a sign.
        if (tm_.tm_mday >= 0 && tm_.tm_mday < 10) return put_char(' ') && put_number(tm_.tm_mday, 1);
        return put_number(tm_.tm_mday, 2);
    case 'H': return put_number(tm_.tm_hour, 2);
    case 'I': return put_number(hour12(), 2);
    case 'j': return put_number(static_cast<long long>(tm_.tm_yday) + 1, 3);
    case 'm': return put_number(static_cast<long long>(tm_.tm_mon) + 1, 2);
    case 'M': return put_number(tm_.tm_min, 2);
    case 'n': return put_char('\n');
    case 't': return put_char('\t');
    case 'p': return put_text(tm_.tm_hour > 11 ? items_.pm : items_.am);
    case 'r': return guarded(kGuardTime12Hour, time_12_hour_format(items_));
    case 'R': return expand("%H:%M");
    case 'S': return put_number(tm_.tm_sec, 2);
    case 'T': return expand("%H:%M:%S");
    case 'u': return put_number(tm_.tm_wday == 0 ? 7 : tm_.tm_wday, 1);
    case 'U': return put_number(sunday_week(), 2);
    case 'V': return put_number(iso_week(tm_), 2);
    case 'w': return put_number(tm_.tm_wday, 1);
    case 'W': return put_number(monday_week(), 2);
    case 'x': return guarded(kGuardDate, items_.date_format);
    case 'X': return guarded(kGuardTime, items_.time_format);
    case 'y': return put_number(floor_mod(year(), 100), 2);
    case 'Y': return put_number(year(), 4);
    case 'Z': return zone_name();
    case '%': return put_char('%');
    }
    return false;
}

bool char_in(const char *set, char c) {
    for (const char *p = set; *p != '\0'; ++p)
        if (*p == c) return true;
    return false;
}

// This list must match the cases of plain. A letter present only here would make plain return
// false, and expand would stop as if the output were full.
bool is_plain_conversion(char c) { return c != '\0' && char_in("aAbhBcCdDeHIjmMntprRSTuUVwWxXyYZ%", c); }

// `conversion` points at the '%' in the format, so its three bytes can be copied out unchanged.
// Without the era data it needs, a conversion falls back to its plain form.
bool Formatter::era_form(char c, const char *conversion) {
    Era era;
    switch (c) {
    case 'c':
        // The two nested conversions use guard bits of their own, so they still expand while this
        // one is held.
        if (is_set(items_.era_date_format)) return guarded(kGuardEraDateTime, "%Ex %EX");
        return plain('c');
    case 'C':
        if (!is_set(items_.era)) return plain('C');
        if (find_era(&era)) return put(era.name, era.name_length);
        // No era holds the date: the conversion is shown as it stands.
        return put(conversion, 3);
    case 'x':
        if (is_set(items_.era_date_format)) return guarded(kGuardEraDate, items_.era_date_format);
        return plain('x');
    case 'X': return guarded(kGuardEraTime, items_.time_format);
    case 'y': {
        if (!find_era(&era)) return plain('y');
        char text[kDigitTextMax];
        std::size_t n = write_signed(text, era_year_of(era, static_cast<long>(year())));
        return put(text, n);
    }
    case 'Y': {
        if (!find_era(&era)) return plain('Y');
        // A year format in the items takes precedence over the one carried by the era.
        if (is_set(items_.era_year_format)) return guarded(kGuardEraYear, items_.era_year_format);
        // A local array is enough, since guarded finishes the expansion before it returns.
        char format[128];
        copy_era_format(era, format, sizeof format);
        return guarded(kGuardEraYear, format);
    }
    }
    return false;
}

// Each letter accepted after %O is also a plain conversion, so the fallback has a case for it.
// With ten alternative digits, day 12 is written as plain "12".
bool Formatter::alternative(char c) {
    long long value = 0;
    const char *pad = nullptr;
    switch (c) {
    case 'd':
        value = tm_.tm_mday;
        // The text for zero serves as the leading zero, so day 5 is written as entry 0 followed by
        // entry 5.
        pad = items_.alt_digit_count > 0 && items_.alt_digits != nullptr ? items_.alt_digits[0] : nullptr;
        break;
    case 'e':
        value = tm_.tm_mday;
        pad = " ";
        break;
    case 'H': value = tm_.tm_hour; break;
    case 'I': value = hour12(); break;
    case 'm': value = static_cast<long long>(tm_.tm_mon) + 1; break;
    case 'M': value = tm_.tm_min; break;
    case 'S': value = tm_.tm_sec; break;
    case 'u': value = tm_.tm_wday == 0 ? 7 : tm_.tm_wday; break;
    case 'U': value = sunday_week(); break;
    case 'V': value = iso_week(tm_); break;
    case 'w': value = tm_.tm_wday; break;
    case 'W': value = monday_week(); break;
    case 'y': value = floor_mod(year(), 100); break;
    }
    // Without an alternative digit text for the value, as without 'O'.
    return has_alternative(value) ? put_alternative(value, pad) : plain(c);
}

bool Formatter::expand(const char *format) {
    const char *p = format;
    while (*p != '\0') {
        if (*p != '%') {
            // The whole character goes to put in one call, so that its bytes are kept or refused
            // together.
            std::size_t n = time_char_length(p);
            if (!put(p, n)) return false;
            p += n;
            continue;
        }
        // For a '%' at the end of the format this reads the terminator, which matches no
        // conversion, so the '%' is output and the loop ends. p[2] is read only after an 'E' or
        // 'O', so never past the terminator.
        char c = p[1];
        bool known = false;
        std::size_t used = 2;
        if (c == 'E' && p[2] != '\0' && char_in("cCxXyY", p[2])) {
            known = true;
            used = 3;
            if (!era_form(p[2], p)) return false;
        } else if (c == 'O' && p[2] != '\0' && char_in("deHImMSuUVwWy", p[2])) {
            known = true;
            used = 3;
            if (!alternative(p[2])) return false;
        } else if (is_plain_conversion(c)) {
            known = true;
            if (!plain(c)) return false;
        }
        if (known) {
            p += used;
            continue;
        }
        // Not a conversion: the '%' is output and what follows is ordinary
        // text.
        if (!put_char('%')) return false;
        // Only the '%' is skipped: "%Ed" comes out as "%Ed", its last two characters copied as
        // text by the next rounds.
        ++p;
    }
    return !full_;
}

}  // namespace

std::size_t format_time(const TimeItems &items, char *s, std::size_t max, const char *format, const Tm *tm) {
    if (s == nullptr || format == nullptr || tm == nullptr || max == 0) return 0;
    Formatter formatter(items, s, max, *tm);
    // The result can be ignored because finish reads the full flag itself.
    formatter.expand(format);
    return formatter.finish();
}

// The time data is looked up on each call; format_time does the same work for items the caller
// supplies.
std::size_t strftime(char *s, std::size_t max, const char *format, const Tm *tm) {
    return format_time(current_time_items(), s, max, format, tm);
}

}  // namespace vrx
