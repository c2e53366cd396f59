// Turning a heap's pools on, changing them, or off.
#include "heap/heap_internal.h"

namespace vrx {

int _upool(HeapRecord *heap, std::size_t min, std::size_t max, std::size_t cells, int flags) {
    if (!heap_is_live(heap)) return 1;
    LockGuard guard(heap_lock_of(heap), FatalSite::kUpoolRelease);
    if (!guard.held()) return -1;
    return pool_configure(heap, static_cast<std::uint32_t>(min), static_cast<std::uint32_t>(max),
                          static_cast<std::uint32_t>(cells), static_cast<std::uint32_t>(flags));
}

}  // namespace vrx
