// strptime: text to broken-down time following the current time data.
#include "time/calendar.h"
#include "time/time_functions.h"
#include "time/time_items.h"
#include "time/time_text.h"
#include "time/time_zone.h"

namespace vrx {

namespace {

// Reads text by a format and writes values into the caller's Tm as it goes. Parser::parse walks
// the format and passes the % conversions to Parser::conversion, which stores a value or calls
// parse again on a longer format, so nested formats share one state. That state holds what one
// conversion must tell another: half of the day and hour, century and short year, era and era
// year, and which date parts are known. These pairs may come in either order, as the second to
// arrive does the combining. Null means a mismatch and is passed straight up.
constexpr bool gregorian_leap(long year) {
    return calendar::floor_mod(year, 4) == 0 && (calendar::floor_mod(year, 100) != 0 || calendar::floor_mod(year, 400) == 0);
}

bool is_set(const char *s) { return s != nullptr && s[0] != '\0'; }

// Length of `name` if the text starts with it, compared without case; 0 if
// it does not (or the name is empty).
std::size_t match_without_case(const char *text, const char *name) {
    if (!is_set(name)) return 0;
    std::size_t n = 0;
    for (; name[n] != '\0'; ++n)
        if (lower_of(static_cast<unsigned char>(text[n])) != lower_of(static_cast<unsigned char>(name[n]))) return 0;
    return n;
}

// Compares byte for byte, for alternative digits and zone names. A text that ends early differs
// from the name at its terminator, so the loop stops there.
std::size_t match_exactly(const char *text, const char *name) {
    if (!is_set(name)) return 0;
    std::size_t n = 0;
    for (; name[n] != '\0'; ++n)
        if (text[n] != name[n]) return 0;
    return n;
}

// Holds the state of one parse_time call. Copies share the same Tm through tm_, so a trial on a
// copy still writes to the caller's record.
class Parser {
public:
    Parser(const TimeItems &items, Tm &tm) : tm_(&tm), items_(&items) {}

    // Parses `text` by `format`; the end of what was consumed, or null.
    const char *parse(const char *text, const char *format);

private:
    enum Meridian { kNone, kMorning, kAfternoon };

    // A run of decimal digits within [low, high], no longer than `high` has
    // digits, so that numbers may follow each other without a separator
    // ("%Y%m%d", "%C%y").
    static bool number(const char *&p, long low, long high, long *out) {
        if (!time_is_digit(*p)) return false;
        int width = 1;
        // The width is the digit count of high: 9999 allows 4 digits and 31 allows 2, so
        // "20240315" under %Y%m%d splits into 2024, 03 and 15. The largest high used here,
        // 99999999, keeps value within a 32-bit long.
        for (long h = high; h >= 10; h /= 10) ++width;
        long value = 0;
        for (; width > 0 && time_is_digit(*p); ++p, --width) value = value * 10 + (*p - '0');
        // p has already passed the digits when this check fails; the conversions then return null,
        // so the moved position is not used.
        if (value < low || value > high) return false;
        *out = value;
        return true;
    }

    // A number, or the longest alternative digit text of the locale.
    bool alternative_number(const char *&p, long low, long high, long *out) {
        std::size_t best = 0;
        long value = 0;
        if (items_->alt_digits != nullptr)
            for (long i = 0; i < items_->alt_digit_count; ++i) {
                // The position in the table is the value. The longest match wins, so a digit text
                // that begins a longer one does not cut it short; with no match, plain decimal
                // digits are read.
                std::size_t n = match_exactly(p, items_->alt_digits[i]);
                if (n > best) {
                    best = n;
                    value = i;
                }
            }
        if (best == 0) return number(p, low, high, out);
        if (value < low || value > high) return false;
        p += best;
        *out = value;
        return true;
    }

    // The longest of the names (full and abbreviated) at p; its index.
    static bool name(const char *&p, const char *const *full, const char *const *abbreviated, int count, int *out) {
        std::size_t best = 0;
        for (int i = 0; i < count; ++i) {
            std::size_t a = match_without_case(p, full[i]);
            std::size_t b = match_without_case(p, abbreviated[i]);
            // Both forms are tried, so "June" consumes 4 characters, not the 3 of "Jun". On equal
            // lengths the lower index stays; with no match p does not move and out is not written.
            std::size_t n = a > b ? a : b;
            if (n > best) {
                best = n;
                *out = i;
            }
        }
        p += best;
        return best != 0;
    }

    const char *guarded(std::uint8_t bit, const char *text, const char *format) {
        // A bit already set means this format is being expanded further up; the conversion then
        // succeeds without reading text, as it does for a null format.
        if (format == nullptr || (guard_ & bit) != 0) return text;
        guard_ |= bit;
        const char *end = parse(text, format);
        // Cleared after failure as well as success, so the same conversion can be expanded again
        // later in the format.
        guard_ &= static_cast<std::uint8_t>(~bit);
        return end;
    }

    // Marks the hour as known, so that a later %p adjusts tm_hour itself instead of leaving a note
    // in meridian_.
    void set_hour(long hour) {
        tm_->tm_hour = static_cast<int>(hour);
        hour_set_ = true;
    }

    // Takes years since 1900, not a full year.
    void set_year(long tm_year) {
        tm_->tm_year = static_cast<int>(tm_year);
        year_set_ = true;
        recompute_yday();
    }

    // Day of the year, once day, month and year are all known (Gregorian).
    void recompute_yday() {
        if (!day_set_ || !month_set_ || !year_set_) return;
        bool leap = gregorian_leap(static_cast<long>(tm_->tm_year) + 1900);
        // tm_mon counts from 0 and tm_yday too, hence the minus 1: 15 March 2024 has 60 days
        // before its month, giving 60 + 15 - 1 = 74.
        tm_->tm_yday = calendar::days_before_month(tm_->tm_mon, leap) + tm_->tm_mday - 1;
    }

    // The year from %C and %y, whichever came first.
    void combine_century() {
        if (century_ < 0) return;
        // Century 20 with short year 24 gives 2024 - 1900 = 124. Without a short year so far the
        // century's first year is stored, and a later %y replaces it.
        set_year(century_ * 100 + (short_year_ >= 0 ? short_year_ : 0) - 1900);
    }

    void combine_era() {
        // Does nothing until both halves are known, so %EC and %Ey may come in either order. Year
        // 6 of an era that starts in 1989 with offset 1 is 1994, stored as 94.
        if (era_known_ && era_year_known_) set_year(year_of_era_year(era_, era_year_) - 1900);
    }

    const char *conversion(const char *p, char c, char modifier);
    const char *era_own_year_format(const char *p);


    Tm *tm_;  // pointers, so that a parser can take over a trial's state
    const TimeItems *items_;
    // The kGuard bits of the locale formats now being expanded.
    std::uint8_t guard_ = 0;
    Meridian meridian_ = kNone;
    bool hour_set_ = false;
    bool day_set_ = false, month_set_ = false, year_set_ = false;
    // -1 means not read, since 0 is a valid %y.
    long century_ = -1, short_year_ = -1;
    Era era_{};
    bool era_known_ = false, era_year_known_ = false;
    long era_year_ = 0;
};

// %EY where the locale gives no era year format: each era's own format is
// tried, with that era taken as the text's era, on a copy of the state; the
// one that reads the most text wins (a text that names its era with %EC
// reads as that era).  As with the other formats, it is not expanded inside
// itself.
const char *Parser::era_own_year_format(const char *p) {
    if ((guard_ & kGuardEraYear) != 0) return p;
    const char *best = nullptr;
    const Tm start_tm = *tm_;
    Tm best_tm = start_tm;
    Parser best_state(*this);
    Era era;
    for (int i = 0; era_at(items_->era, i, &era); ++i) {
        char format[128];
        copy_era_format(era, format, sizeof format);
        *tm_ = start_tm;
        // The trial writes through the shared tm_, so the record is reset before each trial and
        // the best result is kept in best_tm.
        Parser trial(*this);
        trial.era_ = era;
        trial.era_known_ = true;
        // If %Ey was read earlier, its number is now counted in this candidate era.
        trial.combine_era();
        trial.guard_ |= kGuardEraYear;
        const char *end = trial.parse(p, format);
        // The bit must be off before the state is copied to best_state, or a later %EY would be
        // taken as nested and read nothing.
        trial.guard_ &= static_cast<std::uint8_t>(~kGuardEraYear);
        if (end != nullptr && (best == nullptr || end > best)) {
            best = end;
            best_tm = *tm_;
            best_state = trial;
        }
    }
    *tm_ = best != nullptr ? best_tm : start_tm;
    // Takes over the winner's flags, era and century along with its Tm, so later conversions
    // continue from what the trial read. If no era's format fits, the result is null.
    if (best != nullptr) *this = best_state;
    return best;
}

const char *Parser::conversion(const char *p, char c, char modifier) {
    long v = 0;
    int index = 0;
    // Alternative digits are tried only under the O modifier; conversions that do not call read
    // ignore that modifier.
    auto read = [&](long low, long high) {
        return modifier == 'O' ? alternative_number(p, low, high, &v) : number(p, low, high, &v);
    };
    if (modifier == 'E') {
        Era era;
        switch (c) {
        case 'c':
            // The era date and time are read through their own conversions, each under its own
            // guard bit.
            if (is_set(items_->era_date_format)) return guarded(kGuardEraDateTime, p, "%Ex %EX");
            return conversion(p, 'c', 0);
        case 'C':
            if (!is_set(items_->era)) return conversion(p, 'C', 0);
            if (!find_era_by_name(items_->era, p, &era)) return nullptr;
            p += era.name_length;
            era_ = era;
            era_known_ = true;
            combine_era();
            return p;
        case 'x':
            if (is_set(items_->era_date_format)) return guarded(kGuardEraDate, p, items_->era_date_format);
            return conversion(p, 'x', 0);
        case 'X': return guarded(kGuardEraTime, p, items_->time_format);
        case 'y': {
            if (!is_set(items_->era)) return conversion(p, 'y', 0);
            // A minus sign is accepted here because number reads digits alone; the era year may
            // count back past the era's offset.
            bool negative = *p == '-';
            if (negative) ++p;
            if (!number(p, 0, 99999999, &v)) return nullptr;
            era_year_ = negative ? -v : v;
            era_year_known_ = true;
            combine_era();
            return p;
        }
        case 'Y':
            if (!is_set(items_->era)) return conversion(p, 'Y', 0);
            if (is_set(items_->era_year_format)) return guarded(kGuardEraYear, p, items_->era_year_format);
            return era_own_year_format(p);
        }
        return nullptr;
    }
    switch (c) {
    case 'a':
    case 'A':
        if (!name(p, items_->days, items_->abbreviated_days, 7, &index)) return nullptr;
        tm_->tm_wday = index;
        return p;
    case 'b':
    case 'B':
    case 'h':
        if (!name(p, items_->months, items_->abbreviated_months, 12, &index)) return nullptr;
        tm_->tm_mon = index;
        month_set_ = true;
        recompute_yday();
        return p;
    case 'C':
        if (!read(1, 99)) return nullptr;
        century_ = v;
        combine_century();
        return p;
    case 'd':
    case 'e':
        if (!read(1, 31)) return nullptr;
        tm_->tm_mday = static_cast<int>(v);
        day_set_ = true;
        recompute_yday();
        return p;
    case 'D': return parse(p, "%m/%d/%y");
    case 'H':
        if (!read(0, 23)) return nullptr;
        if (meridian_ == kMorning && v > 11) return nullptr;
        // An afternoon text makes a morning hour afternoon; an hour that is
        // already in the afternoon stays.
        if (meridian_ == kAfternoon && v < 12) v += 12;
        set_hour(v);
        return p;
    // 12 is stored as it stands until the half of the day is known: with a morning text it becomes
    // 0, with an afternoon text it stays 12, and 3 becomes 15.
    case 'I':
        if (!read(1, 12)) return nullptr;
        if (meridian_ == kAfternoon && v < 12) v += 12;
        if (meridian_ == kMorning && v == 12) v = 0;
        set_hour(v);
        return p;
    case 'j':
        if (!read(1, 366)) return nullptr;
        // Stored directly, without deriving month or day. If day, month and year are all known
        // later, recompute_yday replaces it.
        tm_->tm_yday = static_cast<int>(v - 1);
        return p;
    case 'm':
        if (!read(1, 12)) return nullptr;
        tm_->tm_mon = static_cast<int>(v - 1);
        month_set_ = true;
        recompute_yday();
        return p;
    case 'M':
        if (!read(0, 59)) return nullptr;
        tm_->tm_min = static_cast<int>(v);
        return p;
    case 'S':
        if (!read(0, 61)) return nullptr;
        tm_->tm_sec = static_cast<int>(v);
        return p;
    case 'n':
    case 't': {
        // Skips white space up to and including the first newline (or tab); having none is no
        // error. parse does not skip space before these two, as that would swallow the character
        // sought.
        char last = c == 'n' ? '\n' : '\t';
        while (time_is_space(*p)) {
            if (*p++ == last) break;
        }
        return p;
    }
    case 'p': {
        std::size_t n = match_without_case(p, items_->am);
        Meridian m = kMorning;
        if (n == 0) {
            n = match_without_case(p, items_->pm);
            m = kAfternoon;
        }
        if (n == 0) return nullptr;
        p += n;
        // Before the hour, the half of the day is remembered. After it, tm_hour is corrected in
        // place: 3 PM becomes 15, 12 AM becomes 0, and an hour of 13 or more with a morning text
        // fails.
        if (!hour_set_) {
            meridian_ = m;
        } else if (m == kAfternoon) {
            if (tm_->tm_hour < 12) tm_->tm_hour += 12;
        } else {
            if (tm_->tm_hour > 12) return nullptr;
            if (tm_->tm_hour == 12) tm_->tm_hour = 0;
        }
        return p;
    }
    case 'r': return guarded(kGuardTime12Hour, p, time_12_hour_format(*items_));
    case 'R': return parse(p, "%H:%M");
    case 'T': return parse(p, "%H:%M:%S");
    case 'c': return guarded(kGuardDateTime, p, items_->date_time_format);
    case 'x': return guarded(kGuardDate, p, items_->date_format);
    case 'X': return guarded(kGuardTime, p, items_->time_format);
    case 'u':
        if (!read(1, 7)) return nullptr;
        // Monday is 1 and Sunday 7 in this form; the remainder turns 7 into tm_wday's 0.
        tm_->tm_wday = static_cast<int>(v % 7);
        return p;
    case 'U':
    case 'W':
        // The week number is range-checked and consumed, but nothing is stored.
        if (!read(0, 53)) return nullptr;
        return p;
    case 'w':
        if (!read(0, 6)) return nullptr;
        tm_->tm_wday = static_cast<int>(v);
        return p;
    case 'y':
        if (!read(0, 99)) return nullptr;
        short_year_ = v;
        if (century_ >= 0) {
            combine_century();
        } else {
            // Without a century, 68 becomes 168 (2068) and 69 stays 69 (1969). A later %C
            // overrides this through short_year_.
            set_year(v < 69 ? v + 100 : v);
        }
        return p;
    case 'Y':
        if (!read(0, 9999)) return nullptr;
        // A full year replaces earlier parts; clearing them keeps an old century from joining a
        // later %y.
        century_ = short_year_ = -1;
        set_year(v - 1900);
        return p;
    case 'Z': {
        const TimeZoneObject &zone = *current_time_zone();
        std::size_t standard = match_exactly(p, zone.standard_name);
        std::size_t daylight = zone_has_daylight_name(zone) ? match_exactly(p, zone.daylight_name) : 0;
        if (standard == 0 && daylight == 0) return nullptr;
        // The longer match decides, so a name that begins the other does not win by accident;
        // equal lengths count as standard time.
        tm_->tm_isdst = daylight > standard ? 1 : 0;
        return p + (daylight > standard ? daylight : standard);
    }
    case '%':
        if (*p != '%') return nullptr;
        return p + 1;
    }
    return nullptr;
}

const char *Parser::parse(const char *text, const char *format) {
    const char *p = text;
    const char *f = format;
    while (*f != '\0') {
        // White space in the format demands none in the text. Text space is skipped before the
        // next literal or conversion, so trailing space stays unread.
        if (time_is_space(*f)) {
            ++f;
            continue;
        }
        if (*f != '%') {
            while (time_is_space(*p)) ++p;
            // Compares a whole character of the locale, which may be several bytes, so that a
            // later byte of it is not taken for '%' or a space.
            std::size_t n = time_char_length(f);
            for (std::size_t i = 0; i < n; ++i)
                if (p[i] != f[i]) return nullptr;
            p += n;
            f += n;
            continue;
        }
        char modifier = 0;
        char c = f[1];
        if ((c == 'E' || c == 'O') && f[2] != '\0') {
            modifier = c;
            c = f[2];
        }
        if (c == '\0') return nullptr;
        f += modifier != 0 ? 3 : 2;
        // Every conversion that reads text fails at its end, so a text that
        // ends before the format gives no result.
        if (c != 'n' && c != 't')
            while (time_is_space(*p)) ++p;
        p = conversion(p, c, modifier);
        if (p == nullptr) return nullptr;
    }
    return p;
}

}  // namespace

char *parse_time(const TimeItems &items, const char *text, const char *format, Tm *tm) {
    if (text == nullptr || format == nullptr || tm == nullptr) return nullptr;
    // The parser writes straight into tm: fields the format does not set keep the caller's values,
    // and a failed parse can leave earlier fields changed.
    Parser parser(items, *tm);
    return const_cast<char *>(parser.parse(text, format));
}

char *strptime(const char *text, const char *format, Tm *tm) {
    return parse_time(current_time_items(), text, format, tm);
}

}  // namespace vrx
