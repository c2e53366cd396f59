// A heap's statistics.
#include "heap/heap_internal.h"
#include "heap/thread_cache.h"

namespace vrx {

// Fills the caller's record under the heap's lock and returns 0. Each failure returns -1 and
// leaves *stats as it was, since the record is first written after the last check, the one on
// head_magic.
int _ustats(HeapRecord *heap, HeapStats *stats) {
    if (!heap_is_live(heap) || stats == nullptr) return -1;
    LockGuard guard(heap_lock_of(heap), FatalSite::kUstatsRelease);
    if (!guard.held()) return -1;
    int result = -1;
    if (heap->head_magic == kHeapMagic) {
        // Declared inside the block, so it is destroyed before guard, while the lock is still
        // held.
        CacheQuiet quiet(heap);
        *stats = HeapStats{};
        stats->_provided = heap->total_bytes;
        stats->_used = heap->pool_bytes + heap->large_bytes;
        stats->_tiled = heap->tiled;
        stats->_shared = heap->shared;
        stats->_max_free = heap->root.size;
        // With 3 pool and 5 large allocations this gives 8 and _pool_allocations 3; the large
        // count is the difference.
        stats->_allocations = heap->pool_allocs + heap->large_allocs;
        stats->_frees = heap->pool_frees + heap->large_frees;
        stats->_pool_min = heap->pool_min;
        stats->_pool_max = heap->pool_max;
        stats->_tile_bytes = heap->tile_bytes;
        stats->_pool_allocations = heap->pool_allocs;
        stats->_pool_frees = heap->pool_frees;
        stats->_pool_alignment = heap->pool_align_copy;
        stats->_pool_used = heap->pool_bytes;
        result = 0;
    }
    return result;
}

}  // namespace vrx
