// The C locale's time data, the source of the current time data, and the era
// descriptions.
#include "time/time_items.h"

#include "nls/char_tables.h"

namespace vrx {

namespace {

// Supplies the C locale's names and formats and interprets era descriptions, which are entries
// separated by semicolons. each_era cuts out an entry, read_era splits it into an Era, and a
// visitor decides whether to stop; the searches by date, by name and by index are visitors on that
// one walk. The two year functions convert between calendar and era years. An Era points into the
// description instead of copying it, so the description must outlive it.
char *as_text(const char *s) { return const_cast<char *>(s); }

// The members are plain char pointers to string literals, so nothing may be written through them.
// Abbreviated names come before full ones, as the record lays them out.
DateConventions c_locale_conventions = {
    {as_text("Jan"), as_text("Feb"), as_text("Mar"), as_text("Apr"), as_text("May"), as_text("Jun"), as_text("Jul"),
     as_text("Aug"), as_text("Sep"), as_text("Oct"), as_text("Nov"), as_text("Dec")},
    {as_text("January"), as_text("February"), as_text("March"), as_text("April"), as_text("May"), as_text("June"),
     as_text("July"), as_text("August"), as_text("September"), as_text("October"), as_text("November"),
     as_text("December")},
    {as_text("Sun"), as_text("Mon"), as_text("Tue"), as_text("Wed"), as_text("Thu"), as_text("Fri"), as_text("Sat")},
    {as_text("Sunday"), as_text("Monday"), as_text("Tuesday"), as_text("Wednesday"), as_text("Thursday"),
     as_text("Friday"), as_text("Saturday")},
    as_text("%a %b %d %H:%M:%S %Y"),
    as_text("%m/%d/%y"),
    as_text("%H:%M:%S"),
    as_text("AM"),
    as_text("PM"),
    as_text("%I:%M:%S %p"),
};

// A number with an optional minus sign; false if there is no digit.
bool read_number(const char *&p, const char *end, long *out) {
    bool negative = p != end && *p == '-';
    if (negative) ++p;
    if (p == end || *p < '0' || *p > '9') return false;
    long value = 0;
    // Digits past the eighth significant one are consumed but dropped, which keeps the value in
    // range: 123456789 reads as 12345678.
    for (; p != end && *p >= '0' && *p <= '9'; ++p) value = value < 10000000 ? value * 10 + (*p - '0') : value;
    *out = negative ? -value : value;
    return true;
}

// Reads year/month/day with p left after the day, where read_era expects a colon.
bool read_date(const char *&p, const char *end, long date[3]) {
    for (int i = 0; i < 3; ++i) {
        if (i != 0) {
            if (p == end || *p != '/') return false;
            ++p;
        }
        if (!read_number(p, end, &date[i])) return false;
    }
    return true;
}

// The field of an entry up to the next colon (or the entry's end).
const char *field_end(const char *p, const char *end) {
    while (p != end && *p != ':') ++p;
    return p;
}

// Reads one entry [p, end); false if it is malformed.
bool read_era(const char *p, const char *end, Era *era) {
    if (p == end || (*p != '+' && *p != '-')) return false;
    era->backward = *p++ == '-';
    if (p == end || *p++ != ':') return false;
    if (!read_number(p, end, &era->offset) || p == end || *p++ != ':') return false;
    if (!read_date(p, end, era->start) || p == end || *p++ != ':') return false;
    // The caller's Era starts uninitialised, so both flags are set here. For an open end, era->end
    // stays unset and must not be read.
    era->open_past = era->open_future = false;
    if (end - p >= 2 && (p[0] == '-' || p[0] == '+') && p[1] == '*') {
        era->open_past = p[0] == '-';
        era->open_future = p[0] == '+';
        p += 2;
    } else if (!read_date(p, end, era->end)) {
        return false;
    }
    if (p == end || *p++ != ':') return false;
    const char *name_end = field_end(p, end);
    era->name = p;
    era->name_length = static_cast<std::size_t>(name_end - p);
    p = name_end;
    if (p == end || *p++ != ':') return false;
    // The format is the rest of the entry, so it may contain colons, as in %H:%M; the name may
    // not.
    era->format = p;
    era->format_length = static_cast<std::size_t>(end - p);
    return true;
}

// The year decides first, then month, then day: 1989/01/07 against 1989/01/08 gives -1.
int compare_dates(const long a[3], const long b[3]) {
    for (int i = 0; i < 3; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

bool era_contains(const Era &era, const long date[3]) {
    int from_start = compare_dates(date, era.start);
    // The open flags are tested before era.end, which has no value in an open era.
    if (era.open_future) return from_start >= 0;
    if (era.open_past) return from_start <= 0;
    int from_end = compare_dates(date, era.end);
    // Both boundary days belong to the era. Either date may be the earlier one, since an era
    // counted backward can start at its later end.
    return (from_start >= 0 && from_end <= 0) || (from_start <= 0 && from_end >= 0);
}

// Calls visit(era) for each well-formed entry until it returns true.
template <class Visit>
bool each_era(const char *description, Visit visit) {
    if (description == nullptr) return false;
    const char *p = description;
    while (*p != '\0') {
        const char *end = p;
        while (*end != '\0' && *end != ';') ++end;
        Era era;
        // A malformed entry is passed over and the walk goes on after its semicolon, so one bad
        // entry does not hide the others.
        if (read_era(p, end, &era) && visit(era)) return true;
        p = *end == ';' ? end + 1 : end;
    }
    return false;
}

}  // namespace

// Values follow the member order of TimeItems. Days begin with Sunday and months with January, so
// an index is the tm_wday or tm_mon value.
const TimeItems c_locale_time_items = {
    "%m/%d/%y",
    "%H:%M:%S",
    "%a %b %d %H:%M:%S %Y",
    "%I:%M:%S %p",
    {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
    {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
    {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
    {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November",
     "December"},
    "AM",
    "PM",
    "",
    "",
    "",
    nullptr,
    0,
    &c_locale_conventions,
};

// A source that returns null also leads current_time_items back to the C locale's data.
const TimeItems *(*time_items_source)() = nullptr;

// The first entry containing the date wins where eras overlap; out is written only on success.
bool find_era(const char *description, long year, int month, int day, Era *out) {
    long date[3] = {year, month, day};
    return each_era(description, [&](const Era &era) {
        if (!era_contains(era, date)) return false;
        *out = era;
        return true;
    });
}

bool find_era_by_name(const char *description, const char *text, Era *out) {
    std::size_t best = 0;
    each_era(description, [&](const Era &era) {
        // A name must be longer than the best so far, so the earlier of two equal names stays and
        // an empty name is not a match.
        if (era.name_length <= best) return false;
        for (std::size_t i = 0; i < era.name_length; ++i)
            if (lower_of(static_cast<unsigned char>(text[i])) != lower_of(static_cast<unsigned char>(era.name[i])))
                return false;
        best = era.name_length;
        *out = era;
        // Returning false after a match keeps the walk going to look for a longer name; the
        // outcome is in best, not in each_era's result.
        return false;
    });
    return best != 0;
}

bool era_at(const char *description, int index, Era *out) {
    int seen = 0;
    return each_era(description, [&](const Era &era) {
        // seen counts well-formed entries alone, as malformed ones do not reach the visitor, so
        // indexes have no gaps.
        if (seen++ != index) return false;
        *out = era;
        return true;
    });
}

void copy_era_format(const Era &era, char *buffer, std::size_t size) {
    // size must be at least 1, because size - 1 would wrap at 0; one byte is kept for the
    // terminator.
    std::size_t n = era.format_length < size - 1 ? era.format_length : size - 1;
    for (std::size_t i = 0; i < n; ++i) buffer[i] = era.format[i];
    buffer[n] = '\0';
}

// With start 1989 and offset 1, 1994 is era year 1 + 5 = 6. Counting backward from 1911 with
// offset 1, 1910 is year 2.
long era_year_of(const Era &era, long year) {
    return era.backward ? era.offset + (era.start[0] - year) : era.offset + (year - era.start[0]);
}

// The inverse of era_year_of for the same era: 6 gives 1989 + (6 - 1) = 1994.
long year_of_era_year(const Era &era, long era_year) {
    return era.backward ? era.start[0] - (era_year - era.offset) : era.start[0] + (era_year - era.offset);
}

}  // namespace vrx
