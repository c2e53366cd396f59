/* A handler added with _eh_add that leaves an access violation by longjmp,
   three times over.  Afterwards handlers added and deleted again give their
   memory back: a walk of the added handlers that a jump left must not count
   as still running, since a deleted node waits for the walks to end before
   it is freed.  The runtime heap's count of live blocks is the same after
   a hundred _eh_add/_eh_del pairs as before them. */
#include <malloc.h>
#include <setjmp.h>
#include <signal.h>
#include <vrx_sys.h>
#include "program_test.h"

static jmp_buf env;
static volatile int jumps;

static void null_write(void) { __asm__ volatile("movl $0, %%eax\n\tmovl %%eax, 0" : : : "eax", "memory"); }

static unsigned long jumping_handler(void *report, void *registration, void *context, void *dispatcher) {
    (void)registration; (void)context; (void)dispatcher;
    unsigned long *r = report;
    if (r[0] == 0xC0000005 && (r[1] & 0x02) == 0) {
        ++jumps;
        longjmp(env, 1);
    }
    return 0;
}

static unsigned long passing_handler(void *report, void *registration, void *context, void *dispatcher) {
    (void)report; (void)registration; (void)context; (void)dispatcher;
    return 0;
}

static long live_blocks(void) {
    _HEAPSTATS st;
    if (_ustats(_reg_heap, &st) != 0) return -1;
    return (long)(st._allocations - st._frees);
}

int main(void) {
    if (_eh_add(jumping_handler) != 0) return 1;
    for (volatile int i = 0; i < 3; ++i)
        if (setjmp(env) == 0) null_write();
    say(jumps == 3 ? "3 faults left by longjmp from an added handler\n" : "the added handler did not jump\n");
    if (_eh_del(jumping_handler) != 0) return 1;

    /* One pair first, so that whatever is allocated once is allocated. */
    _eh_add(passing_handler);
    _eh_del(passing_handler);
    long before = live_blocks();
    int ok = 1;
    for (int i = 0; i < 100; ++i)
        if (_eh_add(passing_handler) != 0 || _eh_del(passing_handler) != 0) ok = 0;
    long after = live_blocks();
    say(ok ? "100 handlers added and deleted\n" : "an add or delete failed\n");
    say(before >= 0 && after == before ? "no memory kept\n" : "deleted handlers kept their memory\n");
    return 0;
}
