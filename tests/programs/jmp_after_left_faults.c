/* Two access violations, each left by a longjmp out of the SIGSEGV handler,
   and then ordinary jumps that leave no handler at all: a longjmp from a
   deeper function and a longjmp in place.  Each returns its value; none of
   them walks what the abandoned dispatches left behind (which once looped
   for ever).  A watchdog thread ends a run that hangs. */
#include <setjmp.h>
#include <signal.h>
#include <vrx_sys.h>
#include "program_test.h"

static jmp_buf env;

static void null_write(void) { __asm__ volatile("movl $0, %%eax\n\tmovl %%eax, 0" : : : "eax", "memory"); }

static void on_segv(int sig) {
    (void)sig;
    longjmp(env, 1);
}

static void deeper(int value) { longjmp(env, value); }

int main(void) {
    start_watchdog(10);
    void *head = _SysGetEHChainPointer();
    volatile int left = 0;
    for (volatile int fault = 0; fault < 2; ++fault) {
        signal(SIGSEGV, on_segv);
        if (setjmp(env) == 0) null_write();
        else left = left + 1;
    }
    say(left == 2 ? "2 faults left by longjmp\n" : "a fault was not left by longjmp\n");
    say(_SysGetEHChainPointer() == head ? "chain head as before\n" : "chain head differs\n");

    volatile int r = setjmp(env);
    if (r == 0) deeper(7);
    say(r == 7 ? "longjmp from a deeper call returned 7\n" : "longjmp from a deeper call lost its value\n");
    r = setjmp(env);
    if (r == 0) longjmp(env, 0);
    say(r == 1 ? "longjmp in place returned 1\n" : "longjmp in place lost its value\n");
    return 0;
}
