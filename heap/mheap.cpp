// The heap a block belongs to.
#include "heap/heap_internal.h"

namespace vrx {

HeapRecord *_mheap(const void *block) {
    if (block == nullptr) return nullptr;
    PoolTile *tile = tile_of(block);
    HeapRecord *heap = tile != nullptr ? tile->heap : header_heap(block);
    return heap_is_live(heap) ? heap : nullptr;
}

}  // namespace vrx
