// The heap functions that take a heap or a block: creating, opening,
// growing and destroying heaps, allocation, freeing, reallocation, sizes,
// owners, statistics and pools.
//
// A heap's head magic is read before its lock is taken (and again under
// it), so a destroyed heap is refused instead of waited on.
#include "heap/heap_internal.h"
#include "runtime/deferral.h"
#include "runtime/runtime_data.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

inline std::uint32_t addr_of(const void *p) { return reinterpret_cast<std::uint32_t>(p); }

// The heap's own copies and clears: the library's block copy, and its fill
// without the debug hook (which is for the program's calls).
inline void copy_bytes(void *to, const void *from, std::uint32_t n) { memcpy(to, from, n); }
inline void clear_bytes(void *to, std::uint32_t n) { fill_bytes(to, 0, n); }

// The heap named by a large block's header: the word before the block, or
// for a tracked block the word 12 bytes before it.
HeapRecord *header_heap(const void *block) {
    // A zero in the word just before the block marks it as tracked, and the owner then sits two
    // words further down. _urealloc and _msize test the same word to tell the two layouts apart.
    auto *words = static_cast<const std::uint32_t *>(block);
    std::uint32_t owner = words[-1] != 0 ? words[-1] : words[-3];
    return reinterpret_cast<HeapRecord *>(owner);
}

}  // namespace

// Builds the heap record at the first 16-byte boundary inside the caller's memory and hands what
// follows it to the heap as its first segment. Null comes back for memory too small for the
// record, an unknown type, or a lock or registration that cannot be had.
HeapRecord *_ucreate(void *memory, std::size_t size, int clean, int type, HeapGetMore get_more,
                     HeapRelease release) {
    // The semaphore functions take locks of the system layer.
    DeferralScope deferral;
    if (!traversal_lock_setup()) return nullptr;
    if (memory == nullptr || size < kHeapRecordBytes) return nullptr;
    std::uint32_t start = addr_of(memory);
    // A start of 0x1004 gives aligned 0x1010 and front 12. Near the top of the address space the
    // sum wraps (0xFFFFFFF8 gives 0), which the test of aligned against start catches.
    std::uint32_t aligned = (start + 15) & ~15u;
    std::uint32_t front = aligned - start;
    if (aligned < start || size - front < kHeapRecordBytes) return nullptr;
    std::uint32_t remaining = static_cast<std::uint32_t>(size) - front;
    auto *heap = reinterpret_cast<HeapRecord *>(aligned);
    clear_bytes(heap, kHeapRecordBytes);
    bool shared = (type & kHeapTypeShared) != 0;
    unsigned kind = static_cast<unsigned>(type) & ~kHeapTypeShared;
    if (kind != kHeapTypeTiled && kind != kHeapTypeRegular) return nullptr;
    heap->shared = shared ? 1 : 0;
    heap->tiled = kind == kHeapTypeTiled ? 1 : 0;
    heap->lowest = 0xFFFFFFFFu;
    heap->highest_end = 1;
    // With the largest value here, the size test in _uheapmin fails for a heap to which no segment
    // has been added, so its segment walk is skipped.
    heap->smallest_segment = 0xFFFFFFFFu;
    heap->debug_fields[1] = 0xFFFFFFFFu;  // free-entry chain of the tracking table: empty
    heap->debug_fields[3] = 0xFFFFFFFFu;  // depth of recorded call chains: not yet read
    heap->debug_fields[7] = 0xFFFFFFFFu;
    heap->get_more = get_more;
    heap->release = release;
    if ((shared ? _SemSharedCreate(&heap->lock, 1) : _SemCreate(&heap->lock, 1)) != kSemOk) return nullptr;
    // Set only once the semaphore exists: _uopen and _uclose read this flag to decide whether
    // there is a semaphore to open or close.
    heap->locking = 1;
    // The magic words go in last, when the record is filled and its lock exists, because the other
    // functions take them as the sign of a usable heap.
    heap->head_magic = heap->tail_magic = kHeapMagic;
    if (!heap_register(heap)) {
        // The caller keeps this memory, so the record is marked dead before its lock is closed;
        // otherwise it would still read as a heap.
        heap->head_magic = heap->tail_magic = kHeapDeadMagic;
        _SemClose(&heap->lock);
        return nullptr;
    }
    if (remaining > kHeapRecordBytes) {
        void *rest = reinterpret_cast<char *>(heap) + kHeapRecordBytes;
        // initial_segment remembers that this area belongs to the caller of _ucreate; _udestroy
        // and _uheapmin compare against it and do not pass it to release. If the memory is not
        // accepted, the heap is still returned, without a first segment.
        if (add_memory(heap, rest, remaining - kHeapRecordBytes, clean)) heap->initial_segment = rest;
    }
    return heap;
}

HeapRecord *_uaddmem(HeapRecord *heap, void *memory, std::size_t size, int clean) {
    if (heap == nullptr || memory == nullptr) return nullptr;
    if (!heap_is_live(heap)) return nullptr;
    LockGuard guard(heap_lock_of(heap), FatalSite::kUaddmemRequest, FatalSite::kUaddmemRelease);
    bool added = heap->head_magic == kHeapMagic && add_memory(heap, memory, static_cast<std::uint32_t>(size), clean);
    return added ? heap : nullptr;
}

// The heap need not be known yet (another process may have made it), so
// its magic words are read with care: a handle to memory that cannot be
// read is refused like any other that is not a heap.
int _uopen(HeapRecord *heap) {
    DeferralScope deferral;
    if (!traversal_lock_setup()) return -1;
    if (!heap_is_live(heap) && !heap_record_readable_live(heap)) return -1;
    if (!heap_register(heap)) return -1;
    if (!heap->locking) return 0;
    return _SemOpen(&heap->lock);
}

// Drops the heap from the known heaps and closes the semaphore. The record, its magic and its
// segments are left untouched.
int _uclose(HeapRecord *heap) {
    DeferralScope deferral;
    if (!heap_is_live(heap)) return -1;
    heap_unregister(heap);
    if (!heap->locking) return 0;
    return _SemClose(&heap->lock);
}

int _udestroy(HeapRecord *heap, int force) {
    DeferralScope deferral;
    if (!heap_is_live(heap)) return -1;
    // Without force, a heap with large blocks still in use is left as it is, and the result is 0
    // just as after a real destruction.
    if (force == 0 && heap->large_bytes != 0) return 0;
    if (heap->release != nullptr) {
        HeapSegment *seg = heap->segments;
        while (seg != nullptr) {
            if (seg->magic != kSegmentMagicHead || seg->magic_tail != kSegmentMagicTail) return -1;
            // The link has to be read before the release, since the segment header lies inside the
            // memory being given back.
            HeapSegment *next = seg->next;
            char *area = reinterpret_cast<char *>(seg) - seg->front_offset;
            if (area != heap->initial_segment) heap->release(heap, area, seg->tail_slack + seg->usable + 16);
            seg = next;
        }
    }
    heap->segments = nullptr;
    heap_unregister(heap);
    clear_bytes(heap, kHeapRecordBytes);
    // Written after the clear, which would wipe it. A later call that reads the head magic then
    // finds a dead heap.
    heap->head_magic = heap->tail_magic = kHeapDeadMagic;
    return 0;
}

// Serves a request from the pools when its size is in the pool range and from the large allocator
// otherwise. Size 0 gives null, as does a heap that is not live or was destroyed while this call
// waited for the lock.
void *_umalloc(HeapRecord *heap, std::size_t size) {
    if (size == 0 || !heap_is_live(heap)) return nullptr;
    LockGuard guard(heap_lock_of(heap), FatalSite::kMallocRelease);
    if (!guard.held() || heap->head_magic != kHeapMagic) return nullptr;
    std::uint32_t n = static_cast<std::uint32_t>(size);
    if (!in_pool_range(heap, n)) return large_alloc(heap, n, false);
    // pool_take is asked only when pool_pop has no cell to give.
    void *result = pool_pop(heap, n);
    return result != nullptr ? result : pool_take(heap, n);
}

void *_ucalloc(HeapRecord *heap, std::size_t count, std::size_t size) {
    // The product is formed in 64 bits so that an overflow shows: 0x10000 times 0x10000 is
    // 0x100000000, which is refused instead of being cut to 0.
    std::uint64_t total = static_cast<std::uint64_t>(count) * size;
    if (total > 0xFFFFFFFFu) return nullptr;
    std::uint32_t n = static_cast<std::uint32_t>(total);
    void *block = _umalloc(heap, n);
    if (block == nullptr) return nullptr;
    if (PoolTile *tile = tile_of(block)) {
        // Pool cells are cleared to their full usable size, not just the n bytes asked for.
        clear_bytes(block, pool_cell_usable(tile));
        return block;
    }
    if (n < 17) {
        clear_bytes(block, n);
        return block;
    }
    // The first byte of a fresh large block carries the marker of the free block it came from.
    // Dirty memory is cleared in full; in clean memory the marker itself is the one byte that is
    // not yet zero.
    char marker = *static_cast<char *>(block);
    if (marker == kDirtyMarker) {
        clear_bytes(block, n);
    } else if (marker == kCleanMarker) {
        *static_cast<char *>(block) = 0;
    } else {
        return nullptr;
    }
    return block;
}

void _ufree(void *block) {
    if (block == nullptr) return;
    // The tile lookup must come first: a pool cell has no large-block header, so the words before
    // it would not name a heap.
    if (PoolTile *tile = tile_of(block)) {
        pool_return(tile, block);
        return;
    }
    HeapRecord *heap = header_heap(block);
    if (!heap_is_live(heap)) return;
    LockGuard guard(heap_lock_of(heap), FatalSite::kFreeRequest, FatalSite::kFreeRelease);
    if (heap->head_magic == kHeapMagic) large_free(heap, block);
}

namespace {

// A new large block of n bytes holding the first of the old block's `old`
// bytes that fit; null, with the old block unchanged, when there is no memory.
void *move_to_new_block(HeapRecord *heap, void *block, std::uint32_t n, std::uint32_t old) {
    void *result = large_alloc(heap, n, false);
    if (result != nullptr) copy_bytes(result, block, n < old ? n : old);
    return result;
}

}  // namespace

// Resizes in place where the block's listed length allows it and otherwise moves the contents. A
// null block gives null, and size 0 frees the block and returns null. When no memory can be had
// the old block stays valid.
void *_urealloc(void *block, std::size_t size) {
    DeferralScope deferral;
    if (block == nullptr) return nullptr;
    PoolTile *tile = tile_of(block);
    HeapRecord *heap = tile != nullptr ? tile->heap : header_heap(block);
    if (!heap_is_live(heap)) return nullptr;
    LockGuard guard(heap_lock_of(heap), FatalSite::kReallocRelease);
    if (!guard.held() || heap->head_magic != kHeapMagic) return nullptr;
    auto n = static_cast<std::uint32_t>(size);
    void *result = nullptr;
    bool free_cell_after = false;
    if (n == 0) {
        if (tile != nullptr)
            free_cell_after = true;
        else
            large_free(heap, block);
    } else if (tile != nullptr) {
        // A cell stays put only when n equals its whole usable size. Any other size, even a
        // smaller one, moves the contents to a block of the large allocator.
        std::uint32_t old = pool_cell_usable(tile);
        if (n == old) {
            result = block;
        } else {
            result = move_to_new_block(heap, block, n, old);
            free_cell_after = result != nullptr;
        }
    } else {
        auto *words = static_cast<std::uint32_t *>(block);
        bool tracked = words[-1] == 0;
        // The recorded size of a tracked block includes 12 extra bytes, so a recorded 112 means
        // 100 for the caller.
        std::uint32_t old = tracked ? words[-2] - 12 : words[-2];
        // Tracked blocks, and blocks of a tiled heap above kTiledWholeSegment, are not trimmed or
        // relabelled in place: every change of size moves them.
        if (tracked || (heap->tiled && old > kTiledWholeSegment)) {
            if (n == old) {
                result = block;
            } else if ((result = move_to_new_block(heap, block, n, old)) != nullptr) {
                large_free(heap, block);
            }
        } else {
            std::uint32_t old_len = listed_length(old);
            std::uint32_t new_len = listed_length(n);
            // A listed length below n means that the rounding ran past 32 bits; the request fails
            // and the block is unchanged.
            if (new_len < n) {
                result = nullptr;
            } else if (new_len == old_len) {
                // The block already spans enough memory, but the recorded size must follow, since
                // _msize and the next reallocation read it.
                words[-2] = n;
                result = block;
            } else if (new_len < old_len) {
                // The cut-off tail is dressed as a block of its own and freed. Going from a listed
                // length of 96 to 64, the tail starts 48 bytes after the block's address, and its
                // header records 96 - 64 - 8 = 24 bytes.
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
    // The pool cell goes back only after the lock is released, so pool_return is called without
    // this function holding it, just as in _ufree. The contents have been copied by then.
    guard.release();
    if (free_cell_after) pool_return(tile, block);
    return result;
}

// Gives empty pool tiles and then wholly free segments back through the heap's release function.
// The result is -1 for a heap that is not live or a damaged segment, but 0 when the lock is not
// obtained.
int _uheapmin(HeapRecord *heap) {
    if (!heap_is_live(heap)) return -1;
    LockGuard guard(heap_lock_of(heap), FatalSite::kHeapminRelease);
    if (!guard.held()) return 0;
    int result = 0;
    if (heap->head_magic != kHeapMagic) {
        result = -1;
    } else if (heap->keep_empty == 0 && !pool_release_empty(heap)) {
        // A heap that keeps its empty tiles keeps its page region and cached
        // pages as well: nothing of the pools goes back.
        result = -1;
    } else if (heap->release != nullptr && heap->root.size >= heap->smallest_segment) {
        // The root of the free tree holds the largest free block, so this walk is reached only if
        // that block is at least as large as the smallest segment. Keeping the address of the link
        // lets a segment be unhooked without tracking its predecessor.
        HeapSegment **link = &heap->segments;
        while (*link != nullptr) {
            HeapSegment *seg = *link;
            if (seg->magic != kSegmentMagicHead || seg->magic_tail != kSegmentMagicTail) {
                result = -1;
                break;
            }
            char *area = reinterpret_cast<char *>(seg) - seg->front_offset;
            // A segment is wholly free when one free block starts right after its 16-byte header
            // and has exactly its usable length. tree_take_exact checks this and removes the block
            // in one step; the size comparison before it saves hopeless searches.
            if (area != heap->initial_segment && seg->usable <= heap->root.size &&
                tree_take_exact(heap, reinterpret_cast<char *>(seg) + 16, seg->usable)) {
                *link = seg->next;
                heap->total_bytes -= seg->usable;
                heap->release(heap, area, seg->tail_slack + seg->usable + 16);
                // The link already names the following segment, so advancing here would skip one.
                continue;
            }
            link = &seg->next;
        }
        // Also needed after a damaged segment has stopped the walk, because segments before it may
        // already be gone.
        recompute_segment_bounds(heap);
    }
    return result;
}

HeapRecord *_udefault(HeapRecord *heap) {
    ThreadData *td = _CrtGetLocalData();
    // An override hides the thread's own default, which is why setting a new default also clears
    // it. A null argument only asks for the current heap.
    HeapRecord *previous = default_heap_override != nullptr ? default_heap_override : td->default_heap;
    if (heap == nullptr) return previous;
    if (!heap_is_live(heap)) return nullptr;
    td->default_heap = heap;
    default_heap_override = nullptr;
    return previous;
}

HeapRecord *_mheap(const void *block) {
    if (block == nullptr) return nullptr;
    PoolTile *tile = tile_of(block);
    HeapRecord *heap = tile != nullptr ? tile->heap : header_heap(block);
    return heap_is_live(heap) ? heap : nullptr;
}

// For a pool block this is the size of the whole cell, which may exceed the size asked for; for a
// large block it is the recorded size.
std::size_t _msize(const void *block) {
    if (block == nullptr) return 0;
    if (PoolTile *tile = tile_of(block)) return pool_cell_usable(tile);
    auto *words = static_cast<const std::uint32_t *>(block);
    return words[-1] == 0 ? words[-2] - 12 : words[-2];
}

int _ustats(HeapRecord *heap, HeapStats *stats) {
    if (!heap_is_live(heap) || stats == nullptr) return -1;
    LockGuard guard(heap_lock_of(heap), FatalSite::kUstatsRelease);
    if (!guard.held()) return -1;
    int result = -1;
    if (heap->head_magic == kHeapMagic) {
        *stats = HeapStats{};
        stats->_provided = heap->total_bytes;
        stats->_used = heap->pool_bytes + heap->large_bytes;
        stats->_tiled = heap->tiled;
        stats->_shared = heap->shared;
        // The root of the free tree is its largest block, so no search is needed.
        stats->_max_free = heap->root.size;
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

// The result is 1 for a heap that is not live, -1 when the lock is not obtained, and otherwise
// whatever pool_configure reports.
int _upool(HeapRecord *heap, std::size_t min, std::size_t max, std::size_t cells, int flags) {
    if (!heap_is_live(heap)) return 1;
    LockGuard guard(heap_lock_of(heap), FatalSite::kUpoolRelease);
    if (!guard.held()) return -1;
    return pool_configure(heap, static_cast<std::uint32_t>(min), static_cast<std::uint32_t>(max),
                          static_cast<std::uint32_t>(cells), static_cast<std::uint32_t>(flags));
}

}  // namespace vrx
