/* Heap checking recovers from an access violation with a handler and a jump
   of its own: here _uheapset runs twice into a page of the heap that has
   become read-only, and both times reports the heap as damaged.  The
   program has no handler at all.  An ordinary longjmp afterwards returns
   its value (two such recoveries once made it loop for ever), and the
   handler chain is as it was.  A watchdog thread ends a run that hangs. */
#include <malloc.h>
#include <setjmp.h>
#include <vrx_sys.h>
#include "program_test.h"

extern unsigned long DosAllocMem(void **base, unsigned long size, unsigned long flags) __attribute__((weak));
extern unsigned long DosSetMem(void *base, unsigned long size, unsigned long flags) __attribute__((weak));
extern unsigned long DosFreeMem(void *base) __attribute__((weak));

static jmp_buf env;

static void deeper(int value) { longjmp(env, value); }

int main(void) {
    start_watchdog(10);
    void *head = _SysGetEHChainPointer();

    void *area = 0;
    if (DosAllocMem(&area, 65536, 0x13) != 0) return 1;
    Heap_t heap = _ucreate(area, 65536, _BLOCK_CLEAN, _HEAP_REGULAR, 0, 0);
    if (heap == 0 || _uopen(heap) != 0) return 1;
    void *block = _umalloc(heap, 100);
    if (block == 0) return 1;
    DosSetMem((char *)area + 61440, 4096, 0x01); /* read only */
    int damaged = 0;
    for (int i = 0; i < 2; ++i)
        if (_uheapset(heap, 0xAA) != _HEAPOK) ++damaged;
    DosSetMem((char *)area + 61440, 4096, 0x03);
    say(damaged == 2 ? "2 checks recovered from the read-only page\n" : "a check did not recover\n");
    _ufree(block);
    _uclose(heap);
    _udestroy(heap, 1);
    DosFreeMem(area);
    say(_SysGetEHChainPointer() == head ? "chain head as before\n" : "chain head differs\n");

    volatile int r = setjmp(env);
    if (r == 0) deeper(5);
    say(r == 5 ? "longjmp returned 5\n" : "longjmp lost its value\n");
    return 0;
}
