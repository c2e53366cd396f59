/* One access violation left by a longjmp out of the SIGSEGV handler, then,
   with the default action back, an unrelated access violation: the process
   ends with exit code 99 and the fatal exception report, which must not say
   that the fault happened while another exception was being handled
   (nothing was).  A raised software exception in between is not nested
   either.  The program runs itself as a child with its standard error going
   to a file and reads the report. */
#include <setjmp.h>
#include <signal.h>
#include <vrx_sys.h>
#include "nested_fault_checks.h"

static jmp_buf env;

static void null_write(void) { __asm__ volatile("movl $0, %%eax\n\tmovl %%eax, 0" : : : "eax", "memory"); }

static void on_segv(int sig) {
    (void)sig;
    longjmp(env, 1);
}

static void leave_one_fault(void) {
    signal(SIGSEGV, on_segv);
    if (setjmp(env) == 0) null_write();
}

int main(int argc, char **argv) {
    leave_one_fault();
    if (argc > 1) {
        signal(SIGSEGV, SIG_DFL);
        null_write();
        return 0;
    }
    say_whether_raised_exception_nested();

    say_child_fault_report(argv[0]);
    return 0;
}
