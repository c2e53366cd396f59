/* The program replaces _environ with an array of its own; the library must
   read the program's object, whether the program holds a copy of it (built
   without position independence) or reaches the library's. */
#include <stdlib.h>
#include <vrx_sys.h>
#include "program_test.h"

static char *mine[] = {"HOME=/nowhere", "Zed=from the program", 0};

int main(void) {
    const char *before = getenv("path");
    say(before != 0 ? before : "(none)");
    say("\n");
    _environ = mine;
    const char *after = getenv("ZED");
    say(after != 0 ? after : "(none)");
    say("\n");
    say(getenv("PATH") == 0 ? "PATH gone\n" : "PATH still there\n");
    say(getenv("Zed=") == 0 && getenv("Ze") == 0 && getenv(0) == 0 ? "exact names only\n" : "prefix matched\n");
    return 0;
}
