/* The system's local date and time (_SysGetDateTime) is the library's
   local time, never the host's reading of TZ: with TZ set to "JST-9" it is
   universal time until the program calls _tzset (the library reads TZ only
   then), and afterwards the local time of that zone, as localtime shows it. */
#include <time.h>

#include "program_test.h"

/* The system's date and time at a second that time() also saw. */
static time_t system_now(_SysDateTime *dt) {
    for (;;) {
        time_t before = time(NULL);
        _SysGetDateTime(dt);
        if (time(NULL) == before) return before;
    }
}

static void compare(const char *what, const struct tm *tm, const _SysDateTime *dt) {
    int same = dt->hours == tm->tm_hour && dt->minutes == tm->tm_min && dt->seconds == tm->tm_sec &&
               dt->day == tm->tm_mday && dt->month == tm->tm_mon + 1 && dt->year == tm->tm_year + 1900 &&
               dt->weekday == tm->tm_wday;
    say(what);
    say(same ? " agree" : " DIFFER");
    say(", time zone ");
    if (dt->timezone < 0) say("-");
    say_unsigned((unsigned long)(dt->timezone < 0 ? -dt->timezone : dt->timezone));
    say("\n");
}

int main(void) {
    _SysDateTime dt;
    time_t now = system_now(&dt);
    compare("before _tzset: system and gmtime", gmtime(&now), &dt);
    _tzset();
    now = system_now(&dt);
    compare("after _tzset: system and localtime", localtime(&now), &dt);
    struct tm utc = *gmtime(&now);
    int hours = (dt.hours - utc.tm_hour + 24) % 24;
    say("hours ahead of universal time ");
    say_unsigned((unsigned long)hours);
    say("\n");
    return 0;
}
