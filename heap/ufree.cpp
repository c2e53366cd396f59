// Freeing a block of any heap: the block's tile or header names the heap.
#include "heap/heap_internal.h"
#include "heap/thread_cache.h"
#include "runtime/deferral.h"

namespace vrx {

void _ufree(void *block) {
    if (block == nullptr) return;
    // The word before a pool cell is any data, so while some heap has pools
    // a block's tile is looked for first.
    if (__atomic_load_n(&pools_seen, __ATOMIC_RELAXED)) {
        if (PoolTile *tile = tile_of(block)) {
            pool_return(tile, block);
            return;
        }
    }
    // One scope for the cache's way and the locked way after it: the lock
    // guard's own scope inside it is a look at the thread block.
    DeferralScope deferral;
    if (cache_put(block)) return;
    HeapRecord *heap = header_heap(block);
    if (!heap_is_live(heap)) return;
    LockGuard guard(heap_lock_of(heap), FatalSite::kFreeRequest, FatalSite::kFreeRelease);
    if (heap->head_magic == kHeapMagic) large_free(heap, block);
}

}  // namespace vrx
