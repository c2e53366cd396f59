/* The list of known heaps, as a program meets it: a walk callback that
   creates a heap, a walk callback left by longjmp (the program allocates
   and checks afterwards and ends normally), handles that point at unmapped
   memory, and more than a hundred user heaps alive at once.  A watchdog
   ends the process with code 1 if anything hangs. */
#include <malloc.h>
#include <setjmp.h>
#include <stdlib.h>
#include <vrx_sys.h>
#include "program_test.h"

#define HEAPS 130

static unsigned char areas[HEAPS][512] __attribute__((aligned(16)));
static unsigned char walk_area[4096] __attribute__((aligned(16)));
static jmp_buf back;
/* 0 until the callback has run, then 1 if every step in it worked or -1 if one failed. */
static volatile int created_in_walk;

/* A failed check changes only the printed word: main still returns 0, so a failure shows in the
   output and not in the exit code. */
static void check(int ok, const char *what) {
    say(ok ? "ok   " : "FAIL ");
    say(what);
    say("\n");
}

static int creating_walker(const void *entry, size_t length, int kind, int status, const char *file,
                           size_t line) {
    (void)entry; (void)length; (void)kind; (void)status; (void)file; (void)line;
    /* Only the first entry of the walk gets in here; later entries find the flag nonzero and leave
       walk_area and the result alone. */
    if (created_in_walk == 0) {
        Heap_t h = _ucreate(walk_area, sizeof walk_area, _BLOCK_CLEAN, _HEAP_REGULAR, 0, 0);
        void *p = h != 0 ? _umalloc(h, 40) : 0;
        /* A failed _ucreate leaves p null as well, and a null p ends the chain before _mheap and
           _udestroy are called. */
        created_in_walk = p != 0 && _mheap(p) == h && _udestroy(h, 1) == 0 ? 1 : -1;
    }
    return 0;
}

static int leaving_walker(const void *entry, size_t length, int kind, int status, const char *file,
                          size_t line) {
    (void)entry; (void)length; (void)kind; (void)status; (void)file; (void)line;
    longjmp(back, 1);
}

int main(void) {
    start_watchdog(20);
    void *held = malloc(100);

    check(_heap_walk(creating_walker) == _HEAPOK && created_in_walk == 1,
          "a walk callback creates, uses and destroys a heap");

    /* setjmp first returns 0 and the walk starts; the longjmp comes back here with 1, so the walk
       is not started again and control goes on to malloc. */
    if (setjmp(back) == 0) _heap_walk(leaving_walker);
    void *p = malloc(200);
    free(p);
    check(p != 0 && _heapchk() == _HEAPOK, "after a callback left the walk by longjmp, the heap works");

    Heap_t heaps[HEAPS];
    int made = 0;
    for (int i = 0; i < HEAPS; ++i) {
        heaps[i] = _ucreate(areas[i], sizeof areas[i], _BLOCK_CLEAN, _HEAP_REGULAR, 0, 0);
        if (heaps[i] != 0) ++made;
    }
    check(made == HEAPS, "130 user heaps alive at once");
    int known = 1;
    for (int i = 0; i < HEAPS; ++i) {
        void *q = _umalloc(heaps[i], 16);
        if (q == 0 || _mheap(q) != heaps[i] || _uheapchk(heaps[i]) != _HEAPOK) known = 0;
        _ufree(q);
    }
    check(known, "every one of them is known");

    _HEAPSTATS s;
    Heap_t unmapped = (Heap_t)0x10;
    static char more[1024];
    /* The refusal differs by function: -1, 0, _HEAPBADBEGIN, or 1 from _upool. The chain stops at
       the first call that answers otherwise. */
    check(_ustats(unmapped, &s) == -1 && _uheapchk(unmapped) == _HEAPBADBEGIN && _udestroy(unmapped, 1) == -1 &&
              _uclose(unmapped) == -1 && _udefault(unmapped) == 0 && _uheapmin(unmapped) == -1 &&
              _umalloc(unmapped, 10) == 0 && _ucalloc(unmapped, 2, 10) == 0 &&
              _uaddmem(unmapped, more, sizeof more, 0) == 0 && _upool(unmapped, 1, 64, 0, 0) == 1 &&
              _uheapset(unmapped, 0) == _HEAPBADBEGIN && _uheap_walk(unmapped, creating_walker) == _HEAPBADBEGIN,
          "a handle to unmapped memory is refused while they live");
    check(_uopen(unmapped) == -1 && _uopen((Heap_t)0xFFFFF000) == -1, "_uopen refuses a handle to unmapped memory");

    int destroyed = 0;
    for (int i = 0; i < HEAPS; ++i)
        if (_udestroy(heaps[i], 1) == 0) ++destroyed;
    /* heaps[7] still points into static memory that can be read, so here the refusal cannot come
       from a failed read as it could for the unmapped handles. */
    check(destroyed == HEAPS && _uheapchk(heaps[7]) == _HEAPBADBEGIN, "all destroyed, and then refused");
    free(held);
    return 0;
}
