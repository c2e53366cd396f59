// Reallocation in the block's own heap: in place where the block's length
// allows, otherwise by a move to a new block.
#include "heap/heap_internal.h"
#include "heap/thread_cache.h"
#include "runtime/deferral.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

// A new large block of n bytes holding the first of the old block's `old`
// bytes that fit; null, with the old block unchanged, when there is no memory.
void *move_to_new_block(HeapRecord *heap, void *block, std::uint32_t n, std::uint32_t old) {
    void *result = large_alloc(heap, n, false);
    if (result != nullptr) memcpy(result, block, n < old ? n : old);
    return result;
}

}  // namespace

void *_urealloc(void *block, std::size_t size) {
    DeferralScope deferral;
    if (block == nullptr) return nullptr;
    // (While no heap has had pools no block is a pool cell, as for free.)
    PoolTile *tile = __atomic_load_n(&pools_seen, __ATOMIC_RELAXED) ? tile_of(block) : nullptr;
    if (tile == nullptr)
        if (void *moved = cache_realloc(deferral.tib_, block, static_cast<std::uint32_t>(size))) return moved;
    HeapRecord *heap = tile != nullptr ? tile->heap : header_heap(block);
    if (!heap_is_live(heap)) return nullptr;
    LockGuard guard(heap_lock_of(heap), FatalSite::kReallocRelease);
    if (!guard.held() || heap->head_magic != kHeapMagic) return nullptr;
    if (tile != nullptr && cell_marked_cached(tile, block)) cache_reclaim(heap, false);
    // A block that is not in use (freed already, or no block at all) is not
    // resized: its memory may be the tree's or another caller's.
    if (tile != nullptr ? !pool_cell_in_use(tile, block) : !block_in_use(heap, block)) return nullptr;
    auto n = static_cast<std::uint32_t>(size);
    void *result = nullptr;
    bool free_cell_after = false;
    if (n == 0) {
        if (tile != nullptr)
            free_cell_after = true;
        else
            large_free(heap, block);
    } else if (tile != nullptr) {
        std::uint32_t old = pool_cell_usable(tile);
        if (n == old) {
            result = block;
        } else {
            result = move_to_new_block(heap, block, n, old);
            free_cell_after = result != nullptr;
        }
    } else {
        auto *words = static_cast<std::uint32_t *>(block);
        bool tracked = looks_tracked(block);
        std::uint32_t old = tracked ? tracked_stored_size(block) - 12 : words[-2];
        if (tracked || (heap->tiled && old > kTiledWholeSegment)) {
            if (n == old) {
                result = block;
            } else if ((result = move_to_new_block(heap, block, n, old)) != nullptr) {
                large_free(heap, block);
            }
        } else {
            std::uint32_t old_len = listed_length(old);
            std::uint32_t new_len = listed_length(n);
            if (new_len < n) {
                result = nullptr;
            } else if (new_len == old_len) {
                words[-2] = n;
                result = block;
            } else if (new_len < old_len) {
                char *tail = static_cast<char *>(block) - 16 + new_len;
                auto *h = reinterpret_cast<OrdinaryHeader *>(tail);
                h->size = old_len - new_len - 8;
                h->heap = heap;
                large_free_internal(heap, tail + 8);
                words[-2] = n;
                result = block;
            } else if ((result = move_to_new_block(heap, block, n, old)) != nullptr) {
                large_free(heap, block);
            }
        }
    }
    guard.release();
    if (free_cell_after) pool_return(tile, block);
    return result;
}

}  // namespace vrx
