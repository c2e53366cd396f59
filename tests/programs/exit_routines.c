/* The program's exit runs the exit routines newest first, each once; a
   routine registered while they run is refused; returning from main ends
   the process with main's result. */
#include <stdlib.h>
#include <vrx_sys.h>
#include "program_test.h"

static void never(void) { say("refused routine ran\n"); }
static void first(void) { say("first registered, last to run\n"); }
static void second(void) {
    say("second\n");
    say(atexit(never) != 0 ? "late registration refused\n" : "late registration accepted\n");
}
static int count = 0;
static void counted(void) { ++count; }
static void report(void) { say(count == 40 ? "40 counted routines ran once each\n" : "counted routines wrong\n"); }

int main(void) {
    atexit(first);
    atexit(second);
    atexit(report);
    for (int i = 0; i < 40; ++i)
        if (atexit(counted) != 0) say("registration failed\n");
    say("main returns 3\n");
    return 3;
}
