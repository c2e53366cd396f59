// The default heap of the calling thread.
#include "heap/heap_internal.h"
#include "runtime/runtime_data.h"

namespace vrx {

HeapRecord *_udefault(HeapRecord *heap) {
    ThreadData *td = _CrtGetLocalData();
    HeapRecord *previous = default_heap_override != nullptr ? default_heap_override : td->default_heap;
    if (heap == nullptr) return previous;
    if (!heap_is_live(heap)) return nullptr;
    td->default_heap = heap;
    default_heap_override = nullptr;
    return previous;
}

}  // namespace vrx
