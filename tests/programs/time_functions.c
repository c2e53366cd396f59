/* The time functions as a program sees them: the zone variables (the
   program's own copies in a non-PIE build) before and after _tzset reads
   the library's TZ format, local time around both daylight changes,
   formatting and parsing, and the clock. */
#include <string.h>
#include <sys/timeb.h>
#include <time.h>
#include "program_test.h"

static void check(int ok, const char *what) {
    say(ok ? "ok   " : "FAIL ");
    say(what);
    say("\n");
}

static void show(const char *label, time_t t) {
    char text[64];
    struct tm *tm = localtime(&t);
    say(label);
    if (tm == NULL || strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %Z", tm) == 0) {
        say("(none)\n");
        return;
    }
    say(text);
    say(" isdst ");
    say_unsigned((unsigned long)tm->tm_isdst);
    say(mktime(tm) == t ? " back\n" : " NOT BACK\n");
}

int main(void) {
    check(strcmp(_tzname[0], "   ") == 0 && strcmp(_tzname[1], "   ") == 0, "names are blank before _tzset");
    check(_timezone == 0 && _daylight == 1, "offset 0 and daylight 1 before _tzset");
    _tzset();
    check(_timezone == 18000 && _daylight == 1, "_tzset: offset 18000, daylight 1");
    check(strcmp(_tzname[0], "EST") == 0 && strcmp(_tzname[1], "EDT") == 0, "_tzset: EST and EDT");

    /* 2021-04-04 and 2021-10-31, the days of change. */
    show("before spring    ", 1617517800L); /* 06:30 UTC */
    show("after spring     ", 1617519600L); /* 07:00 UTC */
    show("first 01:30      ", 1635658200L); /* 05:30 UTC */
    show("second 01:30     ", 1635661800L); /* 06:30 UTC */
    show("after autumn     ", 1635663600L); /* 07:00 UTC */

    {
        time_t zero = 0;
        check(strcmp(asctime(gmtime(&zero)), "Thu Jan  1 00:00:00 1970\n") == 0, "asctime of gmtime(0)");
        check(strcmp(ctime(&zero), "Wed Dec 31 19:00:00 1969\n") == 0, "ctime(0) in New York");
    }
    {
        struct tm tm;
        char out[64];
        memset(&tm, 0, sizeof tm);
        check(strptime("2001-02-03 pm 4:05", "%Y-%m-%d %p %I:%M", &tm) != NULL, "strptime parses");
        tm.tm_isdst = -1;
        check(mktime(&tm) == 981234300L, "mktime of the parsed time");
        check(strftime(out, sizeof out, "%a %d %b %Y %r %j %V", &tm) > 0 &&
                  strcmp(out, "Sat 03 Feb 2001 04:05:00 PM 034 05") == 0,
              "strftime of it");
        check(strftime(out, 5, "%Y%m", &tm) == 0, "strftime too long gives 0");
    }
    {
        struct timeb tb;
        time_t now = time(NULL);
        _ftime(&tb);
        check(tb.time >= now && tb.time <= now + 2 && tb.timezone == 300 && tb.millitm < 1000, "_ftime");
        check(now > 1600000000L, "time is the host clock");
        check(clock() >= 0 && clock() < 60000, "clock counts from start-up");
        check(difftime(10, 4) == 6.0, "difftime");
    }
    return 0;
}
