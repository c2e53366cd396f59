/* exec starts the new program and ends this one at once, without running
   its exit list: the new program's output follows this one's. */
#include <process.h>
#include <stdlib.h>
#include "program_test.h"

static void exit_routine(void) { say("the exit list ran\n"); }

int main(void) {
    atexit(exit_routine);
    say("before exec\n");
    _execlp("sh.", "sh", "-c", "echo \"the new program: $0 $1\"", "x y", (char *)0);
    say("exec returned\n");
    return 1;
}
