// The large allocator: blocks of a caller or of the heap itself taken
// first fit by address from the free tree (free_tree.cpp), coalesced there
// on free, and segments added as the heap grows.
#include "heap/heap_internal.h"
#include "heap/thread_cache.h"

namespace vrx {

namespace {

void segment_release_whole(HeapRecord *heap, char *block) {
    if (heap->release == nullptr) return;
    HeapSegment **link = &heap->segments;
    while (*link != nullptr) {
        HeapSegment *seg = *link;
        if (reinterpret_cast<char *>(seg) + 16 == block && seg != heap->initial_segment &&
            reinterpret_cast<char *>(seg) - seg->front_offset != heap->initial_segment) {
            *link = seg->next;
            heap->total_bytes -= seg->usable;
            heap->large_bytes -= seg->usable;
            char *area = reinterpret_cast<char *>(seg) - seg->front_offset;
            std::uint32_t length = seg->tail_slack + seg->usable + 16;
            recompute_segment_bounds(heap);
            heap->release(heap, area, length);
            return;
        }
        link = &seg->next;
    }
}

}  // namespace

bool inside_segments(const HeapRecord *heap, std::uint32_t start, std::uint32_t length) {
    std::uint32_t end = start + length;
    if (end < start) return false;
    for (const HeapSegment *seg = heap->segments; seg != nullptr; seg = seg->next) {
        std::uint32_t s = addr_of(seg) + 16;
        if (start >= s && end <= s + seg->usable) return true;
    }
    return false;
}

void recompute_segment_bounds(HeapRecord *heap) {
    heap->lowest = 0xFFFFFFFFu;
    heap->highest_end = 1;
    heap->smallest_segment = 0xFFFFFFFFu;
    for (HeapSegment *seg = heap->segments; seg != nullptr; seg = seg->next) {
        std::uint32_t start = addr_of(seg);
        if (start + 24 < heap->lowest) heap->lowest = start + 24;
        if (start + 16 + seg->usable > heap->highest_end) heap->highest_end = start + 16 + seg->usable;
        if (seg->usable < heap->smallest_segment) heap->smallest_segment = seg->usable;
    }
}

bool add_memory(HeapRecord *heap, void *memory, std::uint32_t size, int clean) {
    if (heap == nullptr || memory == nullptr) return false;
    std::uint32_t start = addr_of(memory);
    std::uint32_t aligned = (start + 15) & ~15u;
    if (aligned < start) return false;
    std::uint32_t front = aligned - start;
    if (size < front) return false;
    std::uint32_t length = (size - front) & ~15u;
    if (length <= 32 || length > size) return false;
    auto *seg = reinterpret_cast<HeapSegment *>(aligned);
    seg->magic = kSegmentMagicHead;
    seg->tail_slack = static_cast<std::uint8_t>(size - length);
    seg->front_offset = static_cast<std::uint8_t>(front);
    seg->usable = length - 16;
    seg->magic_tail = kSegmentMagicTail;
    heap->total_bytes += seg->usable;
    if (aligned + 24 < heap->lowest) heap->lowest = aligned + 24;
    if (aligned + length > heap->highest_end) heap->highest_end = aligned + length;
    if (seg->usable < heap->smallest_segment) heap->smallest_segment = seg->usable;
    seg->next = heap->segments;
    heap->segments = seg;
    // The segment's one block goes into the tree as a free block.
    char *block = reinterpret_cast<char *>(seg) + 16;
    tree_insert(heap, block, seg->usable);
    set_block_marker(block, seg->usable, clean == 1 ? kCleanMarker : kDirtyMarker);
    return true;
}

void *large_alloc(HeapRecord *heap, std::uint32_t size, bool internal) {
    std::uint32_t need = internal ? ordinary_length(size) : listed_length(size);
    if (need < size) return nullptr;
    std::uint32_t extra = 0;
    bool whole = false;
    if (heap->root.size < need) {
        if (heap->root.size + heap->cached_page_bytes + heap->carve_bytes >= need) pool_hand_back_for(heap, need);
        // Blocks cached by threads are free memory of the heap: the calling
        // thread's come back (and coalesce) before the heap grows, every
        // thread's before the request fails.  (Taking every thread's back
        // each time would have all of them refill at once, under this lock.)
        if (heap->root.size < need) cache_reclaim_own(heap);
        if (heap->root.size < need) {
            std::uint32_t ask = internal ? ((need + 31) & ~15u) : ((need + 47) & ~15u);
            if (ask < need) return nullptr;
            std::size_t got = ask;
            int clean = 0;
            void *memory = heap->get_more == nullptr ? nullptr : heap->get_more(heap, &got, &clean);
            if (memory != nullptr && add_memory(heap, memory, static_cast<std::uint32_t>(got), clean)) {
                if (heap->root.size < need) return nullptr;
                if (heap->tiled && got > kTiledWholeSegment) {
                    whole = true;
                    extra = heap->root.size - need;
                }
            } else {
                cache_reclaim(heap, false);
                if (heap->root.size < need) return nullptr;
            }
        }
    }
    if (!internal) ++heap->large_allocs;
    heap->large_bytes += need + extra;

    char *block = tree_take_first_fit(heap, need, whole);
    if (internal) {
        auto *h = reinterpret_cast<OrdinaryHeader *>(block);
        h->size = size;
        h->heap = heap;
        return block + 8;
    }
    auto *h = reinterpret_cast<ListedHeader *>(block);
    h->size = size + extra;
    h->heap = heap;
    link_listed(heap, h);
    return block + 16;
}

bool block_in_use(const HeapRecord *heap, const void *p) {
    auto *words = static_cast<const std::uint32_t *>(p);
    std::uint32_t start = addr_of(p) - 16;
    bool tracked = looks_tracked(p);
    if (tracked && !heap_has_tracking_table(heap)) return false;
    std::uint32_t length = tracked ? ordinary_length(tracked_stored_size(p)) : listed_length(words[-2]);
    if ((start & 15) != 0 || start + length <= start || start + length > heap->highest_end || start < heap->lowest - 24)
        return false;
    if (tracked) return true;
    auto *h = reinterpret_cast<const ListedHeader *>(start);
    if (h->prev == nullptr && h->next == nullptr) return heap->alloc_list == h;
    // The links of a stale header (a block freed twice, long after) may name
    // memory that went back to the system: the neighbours are read guarded.
    auto link_ok = [heap](const ListedHeader *other) {
        std::uint32_t a = addr_of(other);
        return (a & 15) == 0 && a >= heap->lowest - 24 && a < heap->highest_end;
    };
    GuardedReads guarded;
    auto names_back = [&guarded, h](ListedHeader *const *field) {
        std::uint32_t seen = 0;
        return guarded.read(reinterpret_cast<const std::uint32_t *>(field), &seen) && seen == addr_of(h);
    };
    if (h->prev == nullptr ? heap->alloc_list != h : (!link_ok(h->prev) || !names_back(&h->prev->next))) return false;
    return h->next == nullptr || (link_ok(h->next) && names_back(&h->next->prev));
}

void large_free(HeapRecord *heap, void *p) {
    // Every check comes before the block is touched: a block freed twice
    // (now a free block whose links fill the header) or an address that is
    // not a block leaves the list and the tree as they were.
    if (!block_in_use(heap, p)) return;
    auto *words = static_cast<std::uint32_t *>(p);
    char *block = static_cast<char *>(p) - 16;
    bool tracked = looks_tracked(p);
    std::uint32_t stored = tracked ? tracked_stored_size(p) : words[-2];
    std::uint32_t length = tracked ? ordinary_length(stored) : listed_length(stored);
    auto *h = reinterpret_cast<ListedHeader *>(block);
    if (heap->tiled && !tracked && stored > kTiledWholeSegment) {
        unlink_listed(heap, h);
        ++heap->large_frees;
        segment_release_whole(heap, block);
        return;
    }
    // A free of the block on another thread that does not hold the lock (a
    // program's race) claims the block by its size word: only one wins.
    if (!tracked && !claim_size_word(&words[-2], stored, kCachedMark | 0xFFF0u)) return;
    ListedHeader saved = *h;
    saved.size = stored;
    if (!tree_insert(heap, block, length)) {
        if (!tracked) words[-2] = stored;
        return;
    }
    // The block is in the tree: only now leave the allocated list.
    if (!tracked) unlink_listed(heap, &saved);
    ++heap->large_frees;
    heap->large_bytes -= length;
}

void large_free_internal(HeapRecord *heap, void *p) {
    char *block = static_cast<char *>(p) - 8;
    std::uint32_t length = ordinary_length(reinterpret_cast<OrdinaryHeader *>(block)->size);
    std::uint32_t start = addr_of(block);
    if ((start & 15) != 0 || start + length <= start || start + length > heap->highest_end) return;
    if (tree_insert(heap, block, length)) heap->large_bytes -= length;
}

}  // namespace vrx
