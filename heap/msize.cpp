// The usable size of a block.
#include "heap/heap_internal.h"

namespace vrx {

std::size_t _msize(const void *block) {
    if (block == nullptr) return 0;
    if (PoolTile *tile = tile_of(block)) return pool_cell_usable(tile);
    auto *words = static_cast<const std::uint32_t *>(block);
    return looks_tracked(block) ? tracked_stored_size(block) - 12 : words[-2];
}

}  // namespace vrx
