// Freeing a block of any heap: the block's tile or header names the heap.
#include "heap/heap_internal.h"
#include "heap/thread_cache.h"
#include "runtime/deferral.h"

namespace vrx {

void ufree_locked(void *block) {
    HeapRecord *heap = header_heap(block);
    if (!heap_is_live(heap)) return;
    LockGuard guard(heap_lock_of(heap), FatalSite::kFreeRequest, FatalSite::kFreeRelease);
    if (heap->head_magic == kHeapMagic) large_free(heap, block);
}

void _ufree(void *block) { ufree_inline(block); }

}  // namespace vrx
