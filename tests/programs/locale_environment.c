/* setlocale(LC_ALL, "") takes each category's name from the environment:
   LC_ALL first, then the category's own variable, then LANG. */
#include <langinfo.h>
#include <locale.h>

#include "program_test.h"

static void show(const char *what) {
    say(what);
    say(": ");
    const char *n = setlocale(LC_ALL, NULL);
    say(n != 0 ? n : "(null)");
    say(" | ");
    say(nl_langinfo(DAY_1));
    say(" ");
    say(localeconv()->decimal_point);
    say(" ");
    say(nl_langinfo(YESEXPR));
    say("\n");
}

int main(void) {
    show("start");
    const char *all = setlocale(LC_ALL, "");
    say(all != 0 ? "LC_ALL \"\" ok\n" : "LC_ALL \"\" failed\n");
    show("from the environment");
    setlocale(LC_TIME, "C");
    show("LC_TIME back to C");
    setlocale(LC_ALL, "C");
    show("all C");
    return 0;
}
