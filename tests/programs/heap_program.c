/* A program's view of the heap: malloc and its relatives, the runtime heap
   through the exported _reg_heap, a replaced _umalloc_ptr seen by malloc,
   a user heap in the program's own memory with pools and statistics, and
   the tiled heap. */
#include <malloc.h>
#include <stdlib.h>
#include <vrx_sys.h>
#include "program_test.h"

static void check(int ok, const char *what) {
    say(ok ? "ok   " : "FAIL ");
    say(what);
    say("\n");
}

static volatile int counted;
static void *(*original)(Heap_t, size_t);
static void *counting_umalloc(Heap_t heap, size_t size) {
    ++counted;
    return original(heap, size);
}

/* Room for the record, the class table and one 64 KB page region. */
static unsigned char area[262144] __attribute__((aligned(16)));

int main(void) {
    char *p = malloc(13);
    if (p != 0) p[0] = 1;
    check(p != 0 && _msize(p) == 13 && ((unsigned long)p & 15) == 0, "malloc(13) is 16-aligned, size 13");
    check(_mheap(p) == _reg_heap && _reg_heap == _runtime_heap(), "the block is the runtime heap's");
    p = realloc(p, 1000);
    check(p != 0 && _msize(p) == 1000, "realloc to 1000");
    unsigned char *z = calloc(1000, 10);
    int zero = z != 0;
    for (int i = 0; zero && i < 10000; ++i) zero = z[i] == 0;
    check(zero, "calloc clears");
    free(z);
    free(p);
    check(malloc(0) == 0 && realloc(0, 0) == 0, "zero sizes yield null");
    check(_heapchk() == _HEAPOK, "_heapchk of the default heap");

    original = _umalloc_ptr;
    _umalloc_ptr = counting_umalloc;
    void *volatile q = malloc(50);
    _umalloc_ptr = original;
    check(counted == 1 && q != 0, "malloc goes through _umalloc_ptr");
    free(q);

    Heap_t h = _ucreate(area, sizeof area, _BLOCK_CLEAN, _HEAP_REGULAR, 0, 0);
    check(h != 0, "_ucreate in static memory");
    check(_upool(h, 1, 256, 0, 0) == 0, "_upool");
    void *cell = _umalloc(h, 13);
    check(_msize(cell) == 16 && _mheap(cell) == h, "a pool cell of 16 bytes");
    _HEAPSTATS s;
    check(_ustats(h, &s) == 0 && s._pool_used == 16 && s._pool_allocations == 1 && s._pool_alignment == 8,
          "_ustats counts the cell");
    check(_udefault(h) == _reg_heap, "_udefault returns the runtime heap");
    void *mine = malloc(20);
    check(_mheap(mine) == h, "malloc now uses the user heap");
    free(mine);
    _udefault(_reg_heap);
    _ufree(cell);
    check(_uheapchk(h) == _HEAPOK, "_uheapchk of the user heap");
    check(_udestroy(h, 1) == 0 && _uheapchk(h) == _HEAPBADBEGIN, "destroyed heap refused");

    void *t = _tmalloc(100000);
    check(t != 0 && _msize(t) >= 100000, "_tmalloc of 100000");
    _tfree(t);
    check(_theapmin() == 0, "_theapmin");
    return 0;
}
