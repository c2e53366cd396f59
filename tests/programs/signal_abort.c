/* abort calls the SIGABRT handler and, when it returns, ends the process
   with exit code 3 at once: exit routines do not run. */
#include <signal.h>
#include <stdlib.h>
#include <vrx_sys.h>
#include "program_test.h"

static void routine(void) { say("exit routine ran\n"); }

static void on_abort(int sig) { say(sig == SIGABRT ? "SIGABRT handler\n" : "wrong signal\n"); }

int main(void) {
    atexit(routine);
    signal(SIGABRT, on_abort);
    say("before abort\n");
    abort();
}
