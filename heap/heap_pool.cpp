// Pools: cells of fixed sizes in tiles.  Cells of up to 256 bytes live in
// page tiles carved from 64 KB or 60 KB page regions; larger cells in block
// tiles taken from the large allocator, each cell with a back pointer to its
// tile just before the caller's address.
//
// Byte accounting: pages of tiles, cached pages and the page region are
// counted in tile bytes and nowhere else, block tiles likewise; when any of
// them goes back to the free tree its bytes leave tile bytes and nothing
// else changes.  So total bytes always equals large bytes in use plus tile
// bytes plus the free bytes of the tree.
#include "heap/heap_internal.h"
#include "heap/thread_cache.h"
#include "runtime/runtime_data.h"

namespace vrx {

namespace {

inline std::uint32_t cell_size_of(const HeapRecord *heap, std::uint32_t n) {
    std::uint32_t a = heap->pool_align;
    return n <= kSmallCellLimit ? (n + a - 1) & ~(a - 1) : (n + 2 * a - 1) & ~(a - 1);
}

inline std::uint32_t block_tile_length(std::uint32_t cell, std::uint32_t count) {
    return ordinary_length(cell * count + 24);
}

inline std::uint32_t tile_count_setting(const HeapRecord *heap) {
    return heap->cells_per_block_tile == 0 ? 16 : heap->cells_per_block_tile;
}

void list_remove(PoolTile **head, PoolTile *tile) {
    if (tile->prev != nullptr)
        tile->prev->next = tile->next;
    else
        *head = tile->next;
    if (tile->next != nullptr) tile->next->prev = tile->prev;
    tile->prev = tile->next = nullptr;
}

void list_push(PoolTile **head, PoolTile *tile) {
    tile->prev = nullptr;
    tile->next = *head;
    if (*head != nullptr) (*head)->prev = tile;
    *head = tile;
}

// Gives pool memory back to the tree as free blocks.
void give_to_tree(HeapRecord *heap, void *memory, std::uint32_t length) {
    heap->tile_bytes -= length;
    tree_insert(heap, memory, length);
}

void release_region(HeapRecord *heap) {
    if (heap->carve_ptr != nullptr && heap->carve_bytes != 0) give_to_tree(heap, heap->carve_ptr, heap->carve_bytes);
    heap->carve_ptr = nullptr;
    heap->carve_bytes = 0;
}

void release_cached_pages(HeapRecord *heap) {
    while (heap->cached_pages != nullptr) {
        void *page = heap->cached_pages;
        heap->cached_pages = *static_cast<void **>(page);
        heap->cached_page_bytes -= kPageSize;
        give_to_tree(heap, page, kPageSize);
    }
    heap->cached_page_bytes = 0;
}

// Releases an empty tile that is already out of its class's lists.
void release_tile(HeapRecord *heap, PoolTile *tile, std::uint32_t cell) {
    // The magic word goes first: a tile that joins a lower free block keeps
    // its first word inside that block, where it must not mark a tile.
    std::uint32_t magic = tile->magic;
    tile->magic = 0;
    if (magic == kPageTileMagic) {
        give_to_tree(heap, tile, kPageSize);
    } else {
        give_to_tree(heap, tile, block_tile_length(cell, tile->cell_count));
    }
}

char *take_page(HeapRecord *heap) {
    if (heap->cached_pages != nullptr) {
        char *page = static_cast<char *>(heap->cached_pages);
        heap->cached_pages = *reinterpret_cast<void **>(page);
        heap->cached_page_bytes -= kPageSize;
        return page;
    }
    if (heap->carve_ptr != nullptr) {
        char *page = heap->carve_ptr;
        heap->carve_bytes -= kPageSize;
        heap->carve_ptr = heap->carve_bytes == 0 ? nullptr : page + kPageSize;
        return page;
    }
    std::uint32_t ask = heap->root.size > 65520 ? 65536 - 8 : 65520 - 8;
    char *memory = static_cast<char *>(large_alloc(heap, ask, true));
    if (memory == nullptr) return nullptr;
    char *block = memory - 8;
    std::uint32_t length = ordinary_length(ask);
    std::uint32_t start = addr_of(block);
    std::uint32_t first = (start + kPageSize - 1) & ~(kPageSize - 1);
    std::uint32_t pages;
    if (first == start && length == 65536) {
        pages = 16;
    } else {
        pages = (start + length - first) / kPageSize;
        if (pages > 15) pages = 15;
    }
    std::uint32_t used_end = first + pages * kPageSize;
    // The whole block leaves large bytes in use; the pages become tile bytes
    // and the pieces around them go back to the tree.
    heap->large_bytes -= length;
    heap->tile_bytes += length;
    if (first > start) give_to_tree(heap, block, first - start);
    if (start + length > used_end) give_to_tree(heap, reinterpret_cast<void *>(used_end), start + length - used_end);
    if (pages == 0) return nullptr;
    char *page = reinterpret_cast<char *>(first);
    heap->carve_bytes = (pages - 1) * kPageSize;
    heap->carve_ptr = pages > 1 ? page + kPageSize : nullptr;
    return page;
}

PoolTile *make_tile(HeapRecord *heap, std::uint32_t cell, std::uint32_t cls) {
    PoolTile *tile;
    std::uint32_t count;
    if (cell > kSmallCellLimit) {
        count = tile_count_setting(heap);
        std::uint64_t want = static_cast<std::uint64_t>(cell) * count + 24;
        if (want > 0xFFFFFF00u) return nullptr;
        std::uint32_t ask = static_cast<std::uint32_t>(want);
        char *memory = static_cast<char *>(large_alloc(heap, ask, true));
        if (memory == nullptr) return nullptr;
        std::uint32_t length = ordinary_length(ask);
        heap->large_bytes -= length;
        heap->tile_bytes += length;
        tile = reinterpret_cast<PoolTile *>(memory - 8);
        tile->magic = kBlockTileMagic;
    } else {
        char *page = take_page(heap);
        if (page == nullptr) return nullptr;
        count = kPageCellArea / cell;
        tile = reinterpret_cast<PoolTile *>(page);
        tile->magic = kPageTileMagic;
    }
    tile->heap = heap;
    tile->free_cells = nullptr;
    tile->next_fresh = reinterpret_cast<char *>(tile) + sizeof(PoolTile);
    tile->in_use = 0;
    tile->cell_count = static_cast<std::uint16_t>(count);
    tile->cls = static_cast<std::uint16_t>(cls);
    PoolClass &pc = heap->class_table[cls];
    list_push(&pc.available, tile);
    pc.current = tile;
    return tile;
}

bool tile_is_full(const PoolTile *tile) { return tile->free_cells == nullptr && tile->next_fresh == nullptr; }

// Marks the tiles that still hold cells as left over (their class table is
// going away): their cells can still be freed and asked about.  A left-over
// tile keeps no fresh part, so the cells of a page tile's fresh part are
// marked free (a link to no cell) first: a free of one of them is then seen
// as a second free.
void orphan_tiles(HeapRecord *heap, PoolTile *list) {
    while (list != nullptr) {
        PoolTile *next = list->next;
        std::uint32_t cell = heap->pool_base + list->cls * heap->pool_align;
        if (list->magic == kPageTileMagic && list->next_fresh != nullptr) {
            char *end = reinterpret_cast<char *>(list) + sizeof(PoolTile) + list->cell_count * cell;
            for (char *c = list->next_fresh; c < end; c += cell) set_free_link(c, nullptr);
        }
        std::uint32_t usable = list->magic == kPageTileMagic ? cell : cell - heap->pool_align;
        list->cls = kOrphanClass;
        list->free_cells = reinterpret_cast<void *>(usable);
        list->next_fresh = reinterpret_cast<char *>(cell);
        list->prev = list->next = nullptr;
        list = next;
    }
}

}  // namespace

std::uint32_t pool_cell_usable(const PoolTile *tile) {
    if (tile->cls == kOrphanClass) return reinterpret_cast<std::uint32_t>(tile->free_cells);
    const HeapRecord *heap = tile->heap;
    std::uint32_t cell = heap->pool_base + tile->cls * heap->pool_align;
    return tile->magic == kPageTileMagic ? cell : cell - heap->pool_align;
}

void *pool_take(HeapRecord *heap, std::uint32_t size) {
    std::uint32_t cell = cell_size_of(heap, size);
    std::uint32_t cls = (cell - heap->pool_base) >> heap->pool_shift;
    heap->pool_bytes += cell;
    ++heap->pool_allocs;
    PoolClass &pc = heap->class_table[cls];
    PoolTile *tile = pc.current;
    if (tile == nullptr) {
        tile = make_tile(heap, cell, cls);
        if (tile == nullptr) {
            heap->pool_bytes -= cell;
            return nullptr;
        }
    }
    char *result;
    if (tile->free_cells != nullptr) {
        result = static_cast<char *>(tile->free_cells);
        tile->free_cells = free_link(result);
    } else {
        result = tile->next_fresh;
        char *next = result + cell;
        char *end = reinterpret_cast<char *>(tile) + sizeof(PoolTile) + tile->cell_count * cell;
        tile->next_fresh = next >= end ? nullptr : next;
    }
    ++tile->in_use;
    if (cell <= kSmallCellLimit) mark_cell_used(result);
    if (tile_is_full(tile)) {
        list_remove(&pc.available, tile);
        list_push(&pc.full, tile);
        pc.current = pc.available;
    }
    if (cell > kSmallCellLimit) {
        result += heap->pool_align;
        reinterpret_cast<PoolTile **>(result)[-1] = tile;
    }
    return result;
}

void pool_return(PoolTile *tile, void *block) {
    LockGuard guard(heap_lock_of(tile->heap), FatalSite::kFreePoolRequest, FatalSite::kFreePoolRelease);
    // A cell that may sit in a thread's cache (or whose data looks so): the
    // caches come back first, so that the cell is judged as it really is.
    if (cell_marked_cached(tile, block)) cache_reclaim(tile->heap, false);
    if (!pool_push(tile, block)) pool_return_locked(tile, block);
}

namespace {

// True when a cell of a page tile is not in use: never handed out, or on
// the tile's free list.  Only cells whose first word may link the list are
// looked up on it.
bool page_cell_free(const PoolTile *tile, const void *cell, std::uint32_t cell_size) {
    if (tile->in_use == 0) return true;
    if (tile->next_fresh != nullptr && static_cast<const char *>(cell) >= tile->next_fresh) return true;
    if (!cell_may_be_free(tile, cell, cell_size)) return false;
    std::uint32_t budget = tile->cell_count;
    for (const void *c = tile->free_cells; c != nullptr && budget-- != 0; c = free_link(c))
        if (c == cell) return true;
    return false;
}

// Cells of a tile left over from torn-down pools are on no list that is
// still used: a cell freed before the pools went links a cell of its tile
// or none, and one freed after links none.
bool orphan_cell_freed(const PoolTile *tile, const void *block) {
    return cell_may_be_free(tile, block, reinterpret_cast<std::uint32_t>(tile->next_fresh));
}

}  // namespace

bool pool_cell_in_use(const PoolTile *tile, const void *block) {
    // A block-tile cell is found through its back pointer, which its free clears.
    if (tile->magic == kBlockTileMagic) return true;
    if (tile->cls == kOrphanClass) return !orphan_cell_freed(tile, block);
    const HeapRecord *heap = tile->heap;
    return !page_cell_free(tile, block, heap->pool_base + tile->cls * heap->pool_align);
}

void pool_return_locked(PoolTile *tile, void *block) {
    HeapRecord *heap = tile->heap;
    if (tile->cls == kOrphanClass) {
        if (tile->magic == kBlockTileMagic) {
            static_cast<PoolTile **>(block)[-1] = nullptr;
        } else {
            if (orphan_cell_freed(tile, block)) return;
            set_free_link(block, nullptr);
        }
        if (tile->in_use != 0 && --tile->in_use == 0) {
            // Its bytes were moved to large bytes in use when the pools went.
            std::uint32_t length = tile->magic == kPageTileMagic
                                       ? kPageSize
                                       : block_tile_length(reinterpret_cast<std::uint32_t>(tile->next_fresh),
                                                           tile->cell_count);
            tile->magic = 0;
            if (tree_insert(heap, tile, length)) heap->large_bytes -= length;
        }
        return;
    }
    std::uint32_t cell = heap->pool_base + tile->cls * heap->pool_align;
    char *start = static_cast<char *>(block);
    if (cell > kSmallCellLimit) {
        reinterpret_cast<PoolTile **>(start)[-1] = nullptr;
        start -= heap->pool_align;
    } else if (page_cell_free(tile, start, cell)) {
        return;  // a second free, as of a large block: the heap stays as after the first
    }
    heap->pool_bytes -= cell;
    ++heap->pool_frees;
    --tile->in_use;
    PoolClass &pc = heap->class_table[tile->cls];
    bool was_full = tile_is_full(tile);
    bool alone = tile->prev == nullptr && tile->next == nullptr;
    if (tile->in_use != 0 || alone || heap->keep_empty) {
        pc.current = tile;
        if (was_full) {
            list_remove(&pc.full, tile);
            list_push(&pc.available, tile);
        }
        set_free_link(start, tile->free_cells);
        tile->free_cells = start;
    } else {
        list_remove(was_full ? &pc.full : &pc.available, tile);
        if (pc.current == tile) pc.current = pc.available;
        if (tile->magic == kPageTileMagic) {
            *reinterpret_cast<void **>(tile) = heap->cached_pages;
            heap->cached_pages = tile;
            heap->cached_page_bytes += kPageSize;
        } else {
            release_tile(heap, tile, cell);
        }
    }
}

void pool_hand_back_for(HeapRecord *heap, std::uint32_t need) {
    release_region(heap);
    while (heap->root.size < need && heap->cached_pages != nullptr) {
        void *page = heap->cached_pages;
        heap->cached_pages = *static_cast<void **>(page);
        heap->cached_page_bytes -= kPageSize;
        give_to_tree(heap, page, kPageSize);
    }
}

bool pool_release_empty(HeapRecord *heap) {
    release_region(heap);
    release_cached_pages(heap);
    if (heap->class_table == nullptr) return true;
    std::uint32_t classes = pool_class_count(heap);
    for (std::uint32_t c = 0; c < classes; ++c) {
        PoolClass &pc = heap->class_table[c];
        PoolTile *tile = pc.available;
        while (tile != nullptr) {
            PoolTile *next = tile->next;
            if (tile->magic != kPageTileMagic && tile->magic != kBlockTileMagic) return false;
            if (tile->in_use == 0) {
                list_remove(&pc.available, tile);
                if (pc.current == tile) pc.current = pc.available;
                release_tile(heap, tile, heap->pool_base + c * heap->pool_align);
            }
            tile = next;
        }
    }
    return true;
}

int pool_configure(HeapRecord *heap, std::uint32_t min, std::uint32_t max, std::uint32_t cells, std::uint32_t flags) {
    if (heap->head_magic != kHeapMagic || max < min) return 1;
    if (heap->class_table != nullptr) {
        pool_release_empty(heap);
        std::uint32_t classes = pool_class_count(heap);
        for (std::uint32_t c = 0; c < classes; ++c) {
            orphan_tiles(heap, heap->class_table[c].available);
            orphan_tiles(heap, heap->class_table[c].full);
        }
        large_free_internal(heap, heap->class_table);
        heap->large_bytes += heap->tile_bytes;
    }
    heap->pool_max = heap->pool_min = heap->pool_base = heap->pool_shift = heap->pool_align = 0;
    heap->pool_bytes = heap->pool_allocs = heap->pool_frees = 0;
    heap->class_table = nullptr;
    heap->keep_empty = 0;
    heap->keep_empty_pad[0] = heap->keep_empty_pad[1] = heap->keep_empty_pad[2] = 0;
    heap->pool_max_rounded = 0;
    heap->cached_pages = nullptr;
    heap->carve_ptr = nullptr;
    heap->cached_page_bytes = heap->carve_bytes = heap->pool_flags = heap->pool_align_copy = 0;
    heap->cells_per_block_tile = heap->tile_bytes = 0;
    if (max == 0) return 0;

    std::uint32_t align = (flags & 4) != 0 ? 4 : (flags & 16) != 0 ? 16 : 8;
    std::uint32_t shift = align == 4 ? 2 : align == 16 ? 4 : 3;
    // Rounding in 64 bits: a maximum near 2^32 must not wrap to a small class.
    auto round = [align](std::uint64_t n) -> std::uint64_t {
        return n <= kSmallCellLimit ? (n + align - 1) & ~std::uint64_t(align - 1)
                                    : (n + 2 * align - 1) & ~std::uint64_t(align - 1);
    };
    std::uint64_t base = round(min == 0 ? 1 : min);
    std::uint64_t top = round(max);
    std::uint64_t classes = (top - base) / align + 1;
    if (classes >= 0xFFFF || cells >= 0xFFFF || top > 0xFFFF0000u) return 1;
    auto *table = static_cast<PoolClass *>(large_alloc(heap, static_cast<std::uint32_t>(classes * 12), true));
    if (table == nullptr) return 1;
    for (std::uint32_t c = 0; c < classes; ++c) table[c] = PoolClass{nullptr, nullptr, nullptr};
    heap->pool_base = static_cast<std::uint32_t>(base);
    heap->pool_max_rounded = static_cast<std::uint32_t>(top);
    heap->pool_min = min;
    heap->pool_align = heap->pool_align_copy = align;
    heap->pool_shift = shift;
    heap->cells_per_block_tile = cells;
    heap->pool_flags = flags;
    heap->keep_empty = flags & 1;
    heap->class_table = table;
    __atomic_store_n(&pools_seen, true, __ATOMIC_RELAXED);
    heap->pool_max = max;  // last: the pools serve nothing until the table is there
    return 0;
}

}  // namespace vrx
