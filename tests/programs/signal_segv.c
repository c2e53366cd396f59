/* A null-pointer write reaches a SIGSEGV handler with the context record of
   the fault; the handler jumps out with longjmp, and the same fault is
   caught again afterwards.  The action is back to the default after each
   call, and a handler that is not reinstalled is not called twice. */
#include <setjmp.h>
#include <signal.h>
#include <vrx_sys.h>
#include "program_test.h"

static jmp_buf env;
static volatile int calls;
static volatile unsigned long seen_eax, seen_eip, seen_flags;
static volatile int seen_sig, seen_code;

static void on_segv(int sig, int code, _SigContext *context) {
    ++calls;
    seen_sig = sig;
    seen_code = code;
    seen_flags = context != 0 ? context->context_flags : 0;
    seen_eax = context != 0 ? context->reg_eax : 0;
    seen_eip = context != 0 ? context->reg_eip : 0;
    longjmp(env, calls);
}

extern char fault_site[];

static void null_write(void) {
    /* A known value in eax and a known address of the faulting instruction. */
    __asm__ volatile("movl $0x5E6F0001, %%eax\n"
                     ".globl fault_site\n"
                     "fault_site: movl %%eax, 0\n"
                     :
                     :
                     : "eax", "memory");
}

int main(void) {
    for (int round = 1; round <= 2; ++round) {
        calls = 0;
        if (signal(SIGSEGV, (_SigFunc)on_segv) != SIG_DFL) say("previous action was not the default\n");
        int r = setjmp(env);
        if (r == 0) {
            null_write();
            say("no fault\n");
            return 1;
        }
        say(r == 1 && calls == 1 ? "caught by the handler\n" : "wrong longjmp value\n");
        say(seen_sig == SIGSEGV && seen_code == 0 ? "signal 2, code 0\n" : "wrong signal or code\n");
        say((seen_flags & 7) == 7 ? "context holds the registers\n" : "context incomplete\n");
        say(seen_eax == 0x5E6F0001 && seen_eip == (unsigned long)fault_site ? "eax and eip of the fault\n"
                                                                             : "wrong eax or eip\n");
    }
    say(signal(SIGSEGV, SIG_DFL) == SIG_DFL ? "action reset after the call\n" : "action not reset\n");
    return 0;
}
