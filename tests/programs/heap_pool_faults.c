/* Pools as a program sees them through _ustats: a heap that keeps its empty
   tiles gives nothing of its pools back to _uheapmin, and a cell freed twice
   is handed out once, never to two callers at the same time. */
#include <malloc.h>
#include <vrx_sys.h>
#include "program_test.h"

static unsigned char area[262144] __attribute__((aligned(16)));

static void check(int ok, const char *what) {
    say(ok ? "ok   " : "FAIL ");
    say(what);
    say("\n");
}

static size_t tile_bytes(Heap_t h) {
    _HEAPSTATS s;
    return _ustats(h, &s) == 0 ? s._tile_bytes : 0;
}

/* Frees a cell of `size` bytes twice, then asks for three cells of that
   size: they must all differ, and the heap must count one free. */
static int second_free_refused(Heap_t h, size_t size) {
    void *keep = _umalloc(h, size); /* the tile stays in use throughout */
    void *p = _umalloc(h, size);
    _HEAPSTATS before, after;
    _ustats(h, &before);
    _ufree(p);
    _ufree(p);
    _ustats(h, &after);
    void *a = _umalloc(h, size), *b = _umalloc(h, size), *c = _umalloc(h, size);
    int ok = keep != 0 && p != 0 && a != 0 && a != b && b != c && a != c && after._pool_frees == before._pool_frees + 1 &&
             _uheapchk(h) == _HEAPOK;
    _ufree(a);
    _ufree(b);
    _ufree(c);
    _ufree(keep);
    return ok;
}

int main(void) {
    Heap_t h = _ucreate(area, sizeof area, _BLOCK_CLEAN, _HEAP_REGULAR, 0, 0);
    check(h != 0 && _upool(h, 1, 256, 0, _POOL_PRESERVE) == 0, "a heap with pools that keep empty tiles");
    void *cell = _umalloc(h, 20);
    _ufree(cell);
    size_t before = tile_bytes(h);
    check(_uheapmin(h) == 0 && before == 61440 && tile_bytes(h) == before,
          "_uheapmin gives back nothing of its pools");

    check(second_free_refused(h, 24), "a second free of a 24-byte cell is refused");
    check(second_free_refused(h, 256), "a second free of a 256-byte cell is refused");
    check(_udestroy(h, 1) == 0, "destroyed");

    h = _ucreate(area, sizeof area, _BLOCK_CLEAN, _HEAP_REGULAR, 0, 0);
    check(h != 0 && _upool(h, 1, 256, 0, _POOL_ALIGN4) == 0, "pools with 4-byte alignment");
    check(second_free_refused(h, 3), "a second free of a 4-byte cell is refused");
    check(second_free_refused(h, 40), "a second free of a 40-byte cell is refused");
    return 0;
}
