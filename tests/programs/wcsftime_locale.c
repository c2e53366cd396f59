/* wcsftime and _wcsftime_xpg read and write their text in the code set of
   the locale's LC_CTYPE (the Japanese module in code page 932, found through
   LOCPATH), not in the process code page (850 here, which has no double-byte
   characters): a double-byte character of the format and the locale's
   double-byte day names come through whole. */
#include <locale.h>
#include <time.h>
#include <wchar.h>

#include "program_test.h"

static void say_hex(unsigned long v) {
    char text[5];
    text[4] = '\0';
    for (int i = 3; i >= 0; --i, v >>= 4) text[i] = "0123456789ABCDEF"[v & 15];
    say(text);
}

static void show(const char *what, size_t n, const wchar_t *ws) {
    say(what);
    say(" ");
    say_unsigned((unsigned long)n);
    say(":");
    for (size_t i = 0; i < n; ++i) {
        say(" ");
        say_hex(ws[i]);
    }
    say("\n");
}

static void run(const struct tm *tm) {
    /* The character 0x93FA of code page 932, then the year. */
    static const wchar_t format[] = {0x93FA, L' ', L'%', L'Y', 0};
    wchar_t out[16];
    size_t n = wcsftime(out, 16, format, tm);
    show("  wcsftime double-byte format", n, out);
    n = wcsftime(out, 16, L"%a %A", tm);
    show("  wcsftime day names", n, out);
    n = _wcsftime_xpg(out, 16, "\x93\xfa %Y", tm);
    show("  _wcsftime_xpg double-byte format", n, out);
    /* Too small for the result and its terminator. */
    n = wcsftime(out, 5, format, tm);
    show("  wcsftime room 5", n, out);
}

int main(void) {
    struct tm tm = {0};
    tm.tm_year = 101;
    tm.tm_mon = 1;
    tm.tm_mday = 4;
    tm.tm_wday = 0;
    tm.tm_yday = 34;
    say("C locale\n");
    run(&tm);
    const char *name = setlocale(LC_ALL, "ja_JP.QMT-932");
    say(name != 0 ? name : "(refused)");
    say("\n");
    run(&tm);
    return 0;
}
