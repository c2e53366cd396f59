// The life of a user heap: creating it over the caller's memory, giving
// it more, opening and closing it in a process, and destroying it.
#include "heap/heap_internal.h"
#include "heap/thread_cache.h"
#include "runtime/deferral.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

// The heap's own clear, without the debug hook (which is for the program's
// calls).
inline void clear_bytes(void *to, std::uint32_t n) { fill_bytes(to, 0, n); }

}  // namespace

HeapRecord *_ucreate(void *memory, std::size_t size, int clean, int type, HeapGetMore get_more,
                     HeapRelease release) {
    // The semaphore functions take locks of the system layer.
    DeferralScope deferral;
    if (!traversal_lock_setup()) return nullptr;
    if (memory == nullptr || size < kHeapRecordBytes) return nullptr;
    std::uint32_t start = addr_of(memory);
    std::uint32_t aligned = (start + 15) & ~15u;
    std::uint32_t front = aligned - start;
    if (aligned < start || size - front < kHeapRecordBytes) return nullptr;
    std::uint32_t remaining = static_cast<std::uint32_t>(size) - front;
    auto *heap = reinterpret_cast<HeapRecord *>(aligned);
    // A heap that ended without _udestroy (its memory freed or reused) may
    // have left caches naming this address: their blocks were its.
    cache_drop(heap);
    clear_bytes(heap, kHeapRecordBytes);
    bool shared = (type & kHeapTypeShared) != 0;
    unsigned kind = static_cast<unsigned>(type) & ~kHeapTypeShared;
    if (kind != kHeapTypeTiled && kind != kHeapTypeRegular) return nullptr;
    heap->shared = shared ? 1 : 0;
    heap->tiled = kind == kHeapTypeTiled ? 1 : 0;
    heap->lowest = 0xFFFFFFFFu;
    heap->highest_end = 1;
    heap->smallest_segment = 0xFFFFFFFFu;
    heap->debug_fields[1] = 0xFFFFFFFFu;  // free-entry chain of the tracking table: empty
    heap->debug_fields[3] = 0xFFFFFFFFu;  // depth of recorded call chains: not yet read
    heap->debug_fields[7] = 0xFFFFFFFFu;
    heap->get_more = get_more;
    heap->release = release;
    if ((shared ? _SemSharedCreate(&heap->lock, 1) : _SemCreate(&heap->lock, 1)) != kSemOk) return nullptr;
    heap->locking = 1;
    heap->head_magic = heap->tail_magic = kHeapMagic;
    if (!heap_register(heap)) {
        heap->head_magic = heap->tail_magic = kHeapDeadMagic;
        _SemClose(&heap->lock);
        return nullptr;
    }
    if (remaining > kHeapRecordBytes) {
        void *rest = reinterpret_cast<char *>(heap) + kHeapRecordBytes;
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

int _uclose(HeapRecord *heap) {
    DeferralScope deferral;
    if (!heap_is_live(heap)) return -1;
    cache_forget(heap);
    heap_unregister(heap);
    if (!heap->locking) return 0;
    return _SemClose(&heap->lock);
}

int _udestroy(HeapRecord *heap, int force) {
    DeferralScope deferral;
    if (!heap_is_live(heap)) return -1;
    // Cached blocks are free: they go back before the heap counts as in use.
    cache_forget(heap);
    if (force == 0 && heap->large_bytes != 0) return 0;
    if (heap->release != nullptr) {
        HeapSegment *seg = heap->segments;
        while (seg != nullptr) {
            if (seg->magic != kSegmentMagicHead || seg->magic_tail != kSegmentMagicTail) return -1;
            HeapSegment *next = seg->next;
            char *area = reinterpret_cast<char *>(seg) - seg->front_offset;
            if (area != heap->initial_segment) heap->release(heap, area, seg->tail_slack + seg->usable + 16);
            seg = next;
        }
    }
    heap->segments = nullptr;
    heap_unregister(heap);
    clear_bytes(heap, kHeapRecordBytes);
    heap->head_magic = heap->tail_magic = kHeapDeadMagic;
    return 0;
}

}  // namespace vrx
