// _strdate and _strtime: the local date as "MM/DD/YY" and the local time as
// "HH:MM:SS", each in 9 bytes at buf.
#include "time/calendar.h"
#include "time/time_digits.h"
#include "time/time_functions.h"

namespace vrx {

namespace {

bool local_now(Tm *now) {
    double t = current_calendar_time(nullptr);
    return calendar::local_time_of(*current_time_zone(), t, now);
}

// Three numbers of two digits (their last two) with `separator` between.
char *write_triple(char *buf, int a, int b, int c, char separator) {
    int values[3] = {a, b, c};
    char *p = buf;
    for (int i = 0; i < 3; ++i) {
        int v = static_cast<int>(calendar::floor_mod(values[i], 100));
        if (i != 0) *p++ = separator;
        p = write_last_digits(p, static_cast<unsigned>(v), 2);
    }
    *p = '\0';
    return buf;
}

}  // namespace

char *_strdate(char *buf) {
    if (buf == nullptr) return nullptr;
    Tm now{};
    if (!local_now(&now)) now = Tm{};
    return write_triple(buf, now.tm_mon + 1, now.tm_mday, now.tm_year, '/');
}

char *_strtime(char *buf) {
    if (buf == nullptr) return nullptr;
    Tm now{};
    if (!local_now(&now)) now = Tm{};
    return write_triple(buf, now.tm_hour, now.tm_min, now.tm_sec, ':');
}

}  // namespace vrx
