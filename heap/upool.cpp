// Turning a heap's pools on, changing them, or off.
#include "heap/heap_internal.h"
#include "heap/thread_cache.h"

namespace vrx {

int _upool(HeapRecord *heap, std::size_t min, std::size_t max, std::size_t cells, int flags) {
    if (!heap_is_live(heap)) return 1;
    LockGuard guard(heap_lock_of(heap), FatalSite::kUpoolRelease);
    if (!guard.held()) return -1;
    // Cached cells go back to their tiles while the pools have the shape
    // they were counted with; the caches learn the new shape afterwards.
    cache_reclaim(heap, false);
    int result = pool_configure(heap, static_cast<std::uint32_t>(min), static_cast<std::uint32_t>(max),
                                static_cast<std::uint32_t>(cells), static_cast<std::uint32_t>(flags));
    cache_reclaim(heap, false);
    return result;
}

}  // namespace vrx
