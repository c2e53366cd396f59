// Allocation from a given heap: _umalloc and _ucalloc.  _ucalloc clears
// with the heap's own fill, without the debug hook (which is for the
// program's calls).
#include "heap/heap_internal.h"
#include "heap/thread_cache.h"
#include "runtime/deferral.h"
#include "string/string_functions.h"

namespace vrx {

static_assert(sizeof(std::size_t) == sizeof(std::uint32_t), "a request's size is one 32-bit word");

void *umalloc_locked(HeapRecord *heap, std::uint32_t n) {
    if (!heap_is_live(heap)) return nullptr;
    if (current_tib()->heap_word == nullptr) cache_prepare(heap);
    LockGuard guard(heap_lock_of(heap), FatalSite::kMallocRelease);
    if (!guard.held() || heap->head_magic != kHeapMagic) return nullptr;
    if (!in_pool_range(heap, n)) {
        if (void *cached = cache_refill_take(heap, n)) return cached;
        return large_alloc(heap, n, false);
    }
    // (Cells of less than 8 bytes have no bins.)
    std::uint32_t a = heap->pool_align;
    if (((n + a - 1) & ~(a - 1)) >= kCacheMinCell)
        if (void *cached = cache_refill_cells(heap, n)) return cached;
    void *result = pool_pop(heap, n);
    return result != nullptr ? result : pool_take(heap, n);
}

void *_umalloc(HeapRecord *heap, std::size_t size) {
    if (size == 0) return nullptr;
    std::uint32_t n = size;
    // (The bins serve no request of a pool's range.)
    {
        DeferralScope deferral;
        if (void *cached = cache_take(deferral.tib_, heap, n)) return cached;
    }
    return umalloc_locked(heap, n);
}

void *_ucalloc(HeapRecord *heap, std::size_t count, std::size_t size) {
    std::uint64_t total = static_cast<std::uint64_t>(count) * size;
    if (total > 0xFFFFFFFFu) return nullptr;
    std::uint32_t n = static_cast<std::uint32_t>(total);
    void *block = _umalloc(heap, n);
    if (block == nullptr) return nullptr;
    if (PoolTile *tile = tile_of(block)) {
        fill_bytes(block, 0, pool_cell_usable(tile));
        return block;
    }
    if (n < 17) {
        fill_bytes(block, 0, n);
        return block;
    }
    char marker = *static_cast<char *>(block);
    if (marker == kDirtyMarker) {
        fill_bytes(block, 0, n);
    } else if (marker == kCleanMarker) {
        *static_cast<char *>(block) = 0;
    } else {
        return nullptr;
    }
    return block;
}

}  // namespace vrx
