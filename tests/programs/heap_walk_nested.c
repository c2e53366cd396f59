/* A walk callback that checks and walks other heaps: the default heap and
   a second user heap, from inside a walk of the first.  The check's
   process-wide lock is not held while the program's callback runs, so
   nothing waits on it.  A watchdog ends the process with code 1 if
   anything hangs. */
#include <malloc.h>
#include <stdlib.h>
#include <vrx_sys.h>
#include "program_test.h"

static unsigned char first_area[8192] __attribute__((aligned(16)));
static unsigned char second_area[8192] __attribute__((aligned(16)));
static Heap_t second;
static int entries_of_second;
static int nested_checks_sound = 1;
static int outer_entries;

static int count_second(const void *entry, size_t length, int kind, int status, const char *file, size_t line) {
    (void)entry; (void)length; (void)kind; (void)file; (void)line;
    if (status == _HEAPOK) ++entries_of_second;
    return 0;
}

static int walk_first(const void *entry, size_t length, int kind, int status, const char *file, size_t line) {
    (void)entry; (void)length; (void)kind; (void)status; (void)file; (void)line;
    ++outer_entries;
    if (_heapchk() != _HEAPOK || _uheapchk(second) != _HEAPOK) nested_checks_sound = 0;
    entries_of_second = 0;
    if (_uheap_walk(second, count_second) != _HEAPOK || entries_of_second < 2) nested_checks_sound = 0;
    return 0;
}

int main(void) {
    start_watchdog(20);
    Heap_t first = _ucreate(first_area, sizeof first_area, _BLOCK_CLEAN, _HEAP_REGULAR, 0, 0);
    second = _ucreate(second_area, sizeof second_area, _BLOCK_CLEAN, _HEAP_REGULAR, 0, 0);
    void *a = _umalloc(first, 10), *b = _umalloc(first, 100), *c = _umalloc(second, 30);
    void *d = malloc(50);
    int status = _uheap_walk(first, walk_first);
    say(status == _HEAPOK && outer_entries >= 3 ? "the walk of the first heap saw every entry\n" : "the walk failed\n");
    say(nested_checks_sound ? "each callback checked the default heap and walked the second\n"
                            : "a nested check failed\n");
    _ufree(a);
    _ufree(b);
    _ufree(c);
    free(d);
    say(_uheapchk(first) == _HEAPOK && _uheapchk(second) == _HEAPOK ? "both heaps sound afterwards\n"
                                                                     : "a heap is damaged\n");
    return 0;
}
