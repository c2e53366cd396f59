/* SIGFPE: integer division by zero gives code 145 with a context record;
   raise(SIGFPE) gives code 140 without one; an unmasked x87 division by
   zero gives code 131; INTO gives code 146 and a handler that returns
   continues after the instruction.  Each call resets the action; the
   signal function's errors and the user signals' default. */
#include <errno.h>
#include <setjmp.h>
#include <signal.h>
#include <vrx_sys.h>
#include "program_test.h"

static void say_number(const char *label, int v) {
    char text[16];
    int i = 15;
    text[i] = '\0';
    text[--i] = '\n';
    unsigned u = v < 0 ? -(unsigned)v : (unsigned)v;
    do {
        text[--i] = (char)('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (v < 0) text[--i] = '-';
    say(label);
    say(text + i);
}

static jmp_buf env;
static volatile int seen_code;
static _SigContext *volatile seen_context;

static void on_fpe_jump(int sig, int code, _SigContext *context) {
    (void)sig;
    seen_code = code;
    seen_context = context;
    longjmp(env, 1);
}

static void on_fpe_return(int sig, int code, _SigContext *context) {
    (void)sig;
    seen_code = code;
    seen_context = context;
}

static volatile int zero = 0;

int main(void) {
    signal(SIGFPE, (_SigFunc)on_fpe_jump);
    if (setjmp(env) == 0) {
        volatile int q = 7 / zero;
        (void)q;
        say("no fault\n");
    }
    say_number("integer division code ", seen_code);
    say(seen_context != 0 ? "with a context\n" : "without a context\n");

    signal(SIGFPE, (_SigFunc)on_fpe_return);
    say_number("raise returns ", raise(SIGFPE));
    say_number("raise code ", seen_code);
    say(seen_context == 0 ? "null context\n" : "unexpected context\n");
    say(signal(SIGFPE, SIG_DFL) == SIG_DFL ? "action reset to the default\n" : "action still set\n");

    signal(SIGFPE, (_SigFunc)on_fpe_jump);
    if (setjmp(env) == 0) {
        unsigned short cw = 0x037B; /* zero-divide unmasked */
        volatile double one = 1.0, nothing = 0.0, r;
        __asm__ volatile("fldcw %0" : : "m"(cw));
        r = one / nothing;
        __asm__ volatile("fwait");
        (void)r;
        say("no floating-point fault\n");
    }
    say_number("x87 division code ", seen_code);

    signal(SIGFPE, (_SigFunc)on_fpe_return);
    seen_code = 0;
    __asm__ volatile("movl $0x7FFFFFFF, %%eax\n\taddl $1, %%eax\n\tinto" : : : "eax", "cc");
    say_number("overflow code ", seen_code);
    say("continued after INTO\n");

    say_number("raise(7) without a handler returns ", raise(SIGUSR1));
    say_number("raise(11) returns ", raise(11));
    errno = 0;
    say(signal(0, (_SigFunc)on_fpe_return) == SIG_ERR ? "signal(0) fails\n" : "signal(0) accepted\n");
    say_number("errno ", errno);
    return 0;
}
