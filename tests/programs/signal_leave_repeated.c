/* Every way out of an exception dispatch leaves the handler records as they
   were before it began: a SIGSEGV handler that jumps out with longjmp (many
   times over, at the same depth), a handler that faults again and whose
   second handler jumps out of both dispatches at once, and heap checks that
   recover from a fault with their own handler.  Afterwards an ordinary
   setjmp/longjmp works, a raised software exception is not nested, and a
   fatal fault (in a child that does the same first) gets a report that does
   not say it happened while another exception was being handled. */
#include <malloc.h>
#include <setjmp.h>
#include <signal.h>
#include <vrx_sys.h>
#include "nested_fault_checks.h"

extern unsigned long DosAllocMem(void **base, unsigned long size, unsigned long flags) __attribute__((weak));
extern unsigned long DosSetMem(void *base, unsigned long size, unsigned long flags) __attribute__((weak));
extern unsigned long DosFreeMem(void *base) __attribute__((weak));

static jmp_buf env;
static volatile int calls;
static volatile int fpe_code;

static void null_write(void) { __asm__ volatile("movl $0, %%eax\n\tmovl %%eax, 0" : : : "eax", "memory"); }

static void on_segv(int sig) {
    (void)sig;
    ++calls;
    longjmp(env, 1);
}

static void on_ill(int sig) {
    (void)sig;
    ++calls;
    longjmp(env, 2);
}

static void on_segv_then_ill(int sig) {
    (void)sig;
    ++calls;
    signal(SIGILL, on_ill);
    __asm__ volatile("ud2");
}

static void on_fpe(int sig, int code) {
    (void)sig;
    fpe_code = code;
}

/* A check that runs into a read-only page recovers and reports the heap as
   damaged. */
static int checks_recovering(int rounds) {
    void *area = 0;
    if (DosAllocMem(&area, 65536, 0x13) != 0) return 0;
    Heap_t heap = _ucreate(area, 65536, _BLOCK_CLEAN, _HEAP_REGULAR, 0, 0);
    if (heap == 0 || _uopen(heap) != 0) return 0;
    void *block = _umalloc(heap, 100);
    if (block == 0) return 0;
    DosSetMem((char *)area + 61440, 4096, 0x01);
    int ok = 1;
    for (int i = 0; i < rounds; ++i)
        if (_uheapset(heap, 0xAA) == _HEAPOK) ok = 0;
    DosSetMem((char *)area + 61440, 4096, 0x03);
    _ufree(block);
    _uclose(heap);
    _udestroy(heap, 1);
    DosFreeMem(area);
    return ok;
}

/* The ways out of a dispatch, each many times; says whether each one came
   back the way it should. */
static void leave_dispatches(int verbose) {
    void *head = _SysGetEHChainPointer();
    int jumped = 1;
    for (volatile int round = 0; round < 50; ++round) {
        calls = 0;
        signal(SIGSEGV, on_segv);
        if (setjmp(env) == 0) {
            null_write();
            jumped = 0;
        }
        if (calls != 1) jumped = 0;
    }
    int nested = 1;
    for (volatile int round = 0; round < 20; ++round) {
        calls = 0;
        signal(SIGSEGV, on_segv_then_ill);
        int v = setjmp(env);
        if (v == 0) {
            null_write();
            nested = 0;
        } else if (v != 2 || calls != 2) {
            nested = 0;
        }
    }
    int recovered = checks_recovering(20);
    if (!verbose) return;
    say(jumped ? "50 faults left by longjmp\n" : "a fault was not left by longjmp\n");
    say(nested ? "20 nested faults left by one longjmp\n" : "a nested fault was not left\n");
    say(recovered ? "20 heap checks recovered\n" : "a heap check did not recover\n");
    say(_SysGetEHChainPointer() == head ? "chain head as before\n" : "chain head differs\n");
}

static void deeper(int value) { longjmp(env, value); }

int main(int argc, char **argv) {
    start_watchdog(30);
    if (argc > 1) {
        leave_dispatches(0);
        signal(SIGSEGV, SIG_DFL);
        null_write();
        return 0;
    }
    leave_dispatches(1);

    volatile int r = setjmp(env);
    if (r == 0) deeper(7);
    say(r == 7 ? "ordinary longjmp returned 7\n" : "ordinary longjmp lost its value\n");
    r = setjmp(env);
    if (r == 0) longjmp(env, 0);
    say(r == 1 ? "longjmp in place returned 1\n" : "longjmp in place lost its value\n");

    signal(SIGFPE, (_SigFunc)on_fpe);
    say(raise(SIGFPE) == 0 && fpe_code == _FPE_RAISED ? "raise reached its handler\n" : "raise went wrong\n");

    say_whether_raised_exception_nested();

    /* The child does the same and then faults with no handler. */
    say_child_fault_report(argv[0]);
    return 0;
}
