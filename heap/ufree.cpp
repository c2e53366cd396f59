// Freeing a block of any heap: the block's tile or header names the heap.
#include "heap/heap_internal.h"

namespace vrx {

void _ufree(void *block) {
    if (block == nullptr) return;
    if (PoolTile *tile = tile_of(block)) {
        pool_return(tile, block);
        return;
    }
    HeapRecord *heap = header_heap(block);
    if (!heap_is_live(heap)) return;
    LockGuard guard(heap_lock_of(heap), FatalSite::kFreeRequest, FatalSite::kFreeRelease);
    if (heap->head_magic == kHeapMagic) large_free(heap, block);
}

}  // namespace vrx
