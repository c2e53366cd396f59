// asctime, ctime and __ctime: "Thu Jan  1 00:00:00 1970\n" in the calling
// thread's 26-byte date text buffer.
#include "heap/heap.h"
#include "runtime/runtime_data.h"
#include "time/time_digits.h"
#include "time/time_functions.h"

namespace vrx {

namespace {

constexpr char kDayNames[] = "Sun Mon Tue Wed Thu Fri Sat ";
constexpr char kMonthNames[] = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec ";
constexpr std::size_t kDateTextSize = 26;
constexpr int kErrnoRange = 2;

// Two digits of 0-99 at p; a leading zero is a blank if `blank`.
char *two_digits(char *p, int value, bool blank) {
    write_last_digits(p, static_cast<unsigned>(value), 2);
    if (blank && value < 10) p[0] = ' ';
    return p + 2;
}

bool in(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

char *asctime(const Tm *tm) {
    if (tm == nullptr) return nullptr;
    // Every field must fit its place in the 26 bytes: the names come from
    // the tables by index, the numbers have two digits and the year four.
    long long year = static_cast<long long>(tm->tm_year) + 1900;
    if (!in(tm->tm_wday, 0, 6) || !in(tm->tm_mon, 0, 11) || !in(tm->tm_mday, 0, 99) || !in(tm->tm_hour, 0, 99) ||
        !in(tm->tm_min, 0, 99) || !in(tm->tm_sec, 0, 99) || year < 0 || year > 9999) {
        set_errno(kErrnoRange);
        return nullptr;
    }
    ThreadData *td = _CrtGetLocalData();
    if (td->date_text == nullptr) td->date_text = static_cast<char *>(malloc(kDateTextSize));
    char *text = td->date_text;
    if (text == nullptr) return nullptr;
    char *p = text;
    for (int i = 0; i < 4; ++i) *p++ = kDayNames[tm->tm_wday * 4 + i];
    for (int i = 0; i < 4; ++i) *p++ = kMonthNames[tm->tm_mon * 4 + i];
    p = two_digits(p, tm->tm_mday, true);
    *p++ = ' ';
    p = two_digits(p, tm->tm_hour, false);
    *p++ = ':';
    p = two_digits(p, tm->tm_min, false);
    *p++ = ':';
    p = two_digits(p, tm->tm_sec, false);
    *p++ = ' ';
    p = write_last_digits(p, static_cast<unsigned>(year), 4);
    *p++ = '\n';
    *p = '\0';
    return text;
}

char *__ctime(const double *t) { return asctime(__localtime(t)); }

char *ctime(const time_t *t) { return asctime(localtime(t)); }

}  // namespace vrx
