/* Unbounded recursion: the stack overflow is dispatched on the alternate
   stack and, unhandled, ends the process with exit code 99 without running
   the exit routines.  Its report goes to a file (standard error is
   redirected there first, as the report's registers vary from run to run);
   fault_report checks a report's contents. */
#include <stdlib.h>
#include <vrx_sys.h>
#include "program_test.h"

static void routine(void) { say("exit routine ran\n"); }

static int recurse(volatile int *depth) {
    volatile char block[1024];
    block[0] = (char)*depth;
    if (++*depth < 0) return 0;
    return recurse(depth) + block[0];
}

int main(void) {
    atexit(routine);
    unsigned long file = 0, action = 0, target = 2;
    if (_SysOpenFile(0x12, 0x41, 0, "report.txt", &file, &action) != 0) return 1;
    _SysDupHandle(file, &target);
    say("recursing\n");
    volatile int depth = 0;
    return recurse(&depth);
}
