/* longjmp(env, 0) makes setjmp return 1; every exception handler registered
   after setjmp is called with the unwinding flag and leaves the chain, which
   is back to what setjmp saw; handlers registered before setjmp stay. */
#include <setjmp.h>
#include <vrx_sys.h>
#include "program_test.h"

/* One record on the exception handler chain. It lives in the registering function's stack frame
   and links to the record registered before it. */
struct registration {
    struct registration *previous;
    unsigned long (*handler)(unsigned long *, struct registration *, void *, void *);
};
/* Weak, so the program still links where no definition is supplied. */
extern unsigned long DosSetExceptionHandler(struct registration *r) __attribute__((weak));
extern unsigned long DosUnsetExceptionHandler(struct registration *r) __attribute__((weak));

static int unwound_inner, unwound_outer, unwound_kept;

static unsigned long inner_handler(unsigned long *report, struct registration *r, void *c, void *d) {
    /* Counts a call with 0x02 set and 0x04 clear in report[1]: 0x02 counts, 0x06 does not. */
    if ((report[1] & 0x06) == 0x02) ++unwound_inner;
    (void)r; (void)c; (void)d;
    return 0;
}
static unsigned long outer_handler(unsigned long *report, struct registration *r, void *c, void *d) {
    if ((report[1] & 0x06) == 0x02) ++unwound_outer;
    (void)r; (void)c; (void)d;
    return 0;
}
static unsigned long kept_handler(unsigned long *report, struct registration *r, void *c, void *d) {
    /* Looser than the other two: a call with 0x06 counts here as well, and main expects none. */
    if ((report[1] & 0x02) != 0) ++unwound_kept;
    (void)r; (void)c; (void)d;
    return 0;
}

static jmp_buf env;

static void deeper(void) {
    struct registration inner = {0, inner_handler};
    /* The record dies with this frame, so longjmp must take it off the chain. */
    DosSetExceptionHandler(&inner);
    longjmp(env, 0);
}

static void deep(void) {
    struct registration outer = {0, outer_handler};
    DosSetExceptionHandler(&outer);
    deeper();
}

int main(void) {
    struct registration kept = {0, kept_handler};
    DosSetExceptionHandler(&kept);
    /* Read after kept is registered, so this is the head that the jump has to restore. */
    void *head = _SysGetEHChainPointer();
    volatile int rounds = 0;
    int r = setjmp(env);
    if (r == 0) {
        deep();
        say("longjmp returned\n");
        return 1;
    }
    ++rounds;
    say(r == 1 ? "setjmp returned 1\n" : "setjmp returned something else\n");
    say(unwound_inner == 1 && unwound_outer == 1 ? "both newer handlers unwound once\n"
                                                 : "newer handlers not unwound once\n");
    say(unwound_kept == 0 ? "older handler kept\n" : "older handler unwound\n");
    say(_SysGetEHChainPointer() == head ? "chain head restored\n" : "chain head differs\n");
    if (rounds == 1) {
        /* Fills env again, so the next longjmp lands here and not at the first setjmp. A nonzero
           value such as 42 passes through unchanged. */
        r = setjmp(env);
        if (r == 0) longjmp(env, 42);
        say(r == 42 ? "setjmp returned 42\n" : "value lost\n");
    }
    DosUnsetExceptionHandler(&kept);
    return 0;
}
