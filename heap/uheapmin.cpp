// Giving memory back: empty pool pages to the tree, and whole free
// segments to the heap's release function.
#include "heap/heap_internal.h"
#include "heap/thread_cache.h"

namespace vrx {

int _uheapmin(HeapRecord *heap) {
    if (!heap_is_live(heap)) return -1;
    LockGuard guard(heap_lock_of(heap), FatalSite::kHeapminRelease);
    if (!guard.held()) return 0;
    int result = 0;
    // Cached blocks go back to the tree first, so that whole segments can go.
    CacheQuiet quiet(heap);
    if (heap->head_magic != kHeapMagic) {
        result = -1;
    } else if (heap->keep_empty == 0 && !pool_release_empty(heap)) {
        // A heap that keeps its empty tiles keeps its page region and cached
        // pages as well: nothing of the pools goes back.
        result = -1;
    } else if (heap->release != nullptr && heap->root.size >= heap->smallest_segment) {
        HeapSegment **link = &heap->segments;
        while (*link != nullptr) {
            HeapSegment *seg = *link;
            if (seg->magic != kSegmentMagicHead || seg->magic_tail != kSegmentMagicTail) {
                result = -1;
                break;
            }
            char *area = reinterpret_cast<char *>(seg) - seg->front_offset;
            if (area != heap->initial_segment && seg->usable <= heap->root.size &&
                tree_take_exact(heap, reinterpret_cast<char *>(seg) + 16, seg->usable)) {
                *link = seg->next;
                heap->total_bytes -= seg->usable;
                heap->release(heap, area, seg->tail_slack + seg->usable + 16);
                continue;
            }
            link = &seg->next;
        }
        recompute_segment_bounds(heap);
    }
    return result;
}

int _heapmin() { return (*xdata::_uheapmin_ptr)(current_default_heap()); }

}  // namespace vrx
