// The heap manager's records and the operations its parts share.
//
// A heap is one HeapRecord at the start of memory that its creator gives;
// a heap handle is a pointer to it.  Every memory area a heap is given
// starts with a HeapSegment.  The large allocator keeps its free blocks in a
// Cartesian tree that lives inside the free blocks themselves: ordered by
// address in-order, by size from the root down.  The pools keep cells of
// fixed sizes in tiles (PoolTile) found from a cell by its page or by a back
// pointer.
//
// Everything below runs under the heap's lock unless a function says
// otherwise.
#ifndef VRX_HEAP_HEAP_INTERNAL_H
#define VRX_HEAP_HEAP_INTERNAL_H

#include <cstddef>
#include <cstdint>

#include <vrxplat/exceptions.h>

#include "heap/heap.h"
#include "include/_vrx/heap_records.h"
#include "runtime/runtime_lock.h"
#include "runtime/thread_block.h"

// The heap's own functions and data on the allocation paths are not
// exported, and are marked so, so that calls and data references among them
// need no trip through the module's tables.
#define VRX_HEAP_LOCAL __attribute__((visibility("hidden")))

namespace vrx {

inline constexpr std::uint32_t kHeapMagic = 0xBEEFAAAAu;
inline constexpr std::uint32_t kHeapDeadMagic = 0xDEADBEEFu;
inline constexpr std::uint16_t kSegmentMagicHead = 0xBEEFu;
inline constexpr std::uint32_t kSegmentMagicTail = 0xBEEFBBBBu;
inline constexpr std::uint32_t kPageTileMagic = 0xFEEDF00Du;
inline constexpr std::uint32_t kBlockTileMagic = 0xFEEDC0DEu;

inline constexpr std::uint32_t kHeapRecordBytes = 256;  // memory the record takes at the start
inline constexpr std::uint32_t kPageSize = 4096;
inline constexpr std::uint32_t kPageCellArea = 4064;      // a page less its tile header
inline constexpr std::uint32_t kSmallCellLimit = 256;     // larger cells live in block tiles
inline constexpr std::uint32_t kTiledWholeSegment = 65536;  // tiled heaps: larger blocks own a segment
inline constexpr std::uint32_t kRegionMaxBytes = 61440;   // page region left after the first tile
inline constexpr std::uint16_t kOrphanClass = 0xFFFF;     // tile left over from torn-down pools

// Heap types of _ucreate.
inline constexpr unsigned kHeapTypeTiled = 1;
inline constexpr unsigned kHeapTypeShared = 2;
inline constexpr unsigned kHeapTypeRegular = 4;

// Check statuses.
inline constexpr int kHeapOk = 0;
inline constexpr int kHeapEmpty = 1;
inline constexpr int kHeapBadNode = 2;
inline constexpr int kHeapBadBegin = 3;
// Walk entry kinds.
inline constexpr int kWalkFree = 4;
inline constexpr int kWalkUsed = 5;

struct FreeNode;

// A link of the free tree: the size of the block it points to and its address.
struct TreeLink {
    std::uint32_t size;
    FreeNode *addr;
};

// The first 16 bytes of a free block.  Byte 16 of a block longer than 16
// bytes is its clean marker.
struct FreeNode {
    TreeLink left;
    TreeLink right;
};

inline constexpr char kCleanMarker = 'C';
inline constexpr char kDirtyMarker = 'D';

struct HeapRecord;
using HeapGetMore = void *(*)(HeapRecord *heap, std::size_t *size, int *clean);
using HeapRelease = void (*)(HeapRecord *heap, void *memory, std::size_t length);

struct PoolClass;

struct HeapRecord {
    std::uint32_t head_magic;
    RuntimeLock lock;
    std::uint8_t locking;
    std::uint8_t shared;
    std::uint8_t internal;
    std::uint8_t adding;
    std::uint32_t pool_max;
    std::uint32_t pool_min;
    std::uint32_t pool_base;
    std::uint32_t pool_shift;
    std::uint32_t pool_align;
    std::uint32_t pool_bytes;
    std::uint32_t pool_allocs;
    std::uint32_t pool_frees;
    PoolClass *class_table;
    std::uint8_t keep_empty;
    std::uint8_t keep_empty_pad[3];
    std::uint32_t pool_max_rounded;
    void *cached_pages;
    char *carve_ptr;
    std::uint32_t cached_page_bytes;
    std::uint32_t carve_bytes;
    std::uint32_t pool_flags;
    std::uint32_t pool_align_copy;
    std::uint32_t cells_per_block_tile;
    std::uint32_t tile_bytes;
    std::uint32_t reserved0;
    TreeLink root;
    std::uint32_t tree_work[8];
    void *alloc_list;
    std::uint32_t lowest;
    std::uint32_t highest_end;
    std::uint32_t large_allocs;
    std::uint32_t large_frees;
    std::uint32_t total_bytes;
    std::uint32_t large_bytes;
    std::uint32_t smallest_segment;
    HeapGetMore get_more;
    HeapRelease release;
    struct HeapSegment *segments;
    void *initial_segment;
    std::uint32_t debug_fields[8];
    std::uint8_t tiled;
    std::uint8_t busy;
    std::uint8_t reserved1[10];
    std::uint32_t tail_magic;
};

static_assert(offsetof(HeapRecord, lock) == 4);
static_assert(offsetof(HeapRecord, locking) == 24 && offsetof(HeapRecord, shared) == 25 &&
              offsetof(HeapRecord, internal) == 26 && offsetof(HeapRecord, adding) == 27);
static_assert(offsetof(HeapRecord, pool_max) == 28 && offsetof(HeapRecord, pool_min) == 32);
static_assert(offsetof(HeapRecord, pool_base) == 36 && offsetof(HeapRecord, pool_shift) == 40);
static_assert(offsetof(HeapRecord, pool_align) == 44 && offsetof(HeapRecord, pool_bytes) == 48);
static_assert(offsetof(HeapRecord, pool_allocs) == 52 && offsetof(HeapRecord, pool_frees) == 56);
static_assert(offsetof(HeapRecord, class_table) == 60 && offsetof(HeapRecord, keep_empty) == 64);
static_assert(offsetof(HeapRecord, pool_max_rounded) == 68 && offsetof(HeapRecord, cached_pages) == 72);
static_assert(offsetof(HeapRecord, carve_ptr) == 76 && offsetof(HeapRecord, cached_page_bytes) == 80);
static_assert(offsetof(HeapRecord, carve_bytes) == 84 && offsetof(HeapRecord, pool_flags) == 88);
static_assert(offsetof(HeapRecord, pool_align_copy) == 92 && offsetof(HeapRecord, cells_per_block_tile) == 96);
static_assert(offsetof(HeapRecord, tile_bytes) == 100 && offsetof(HeapRecord, reserved0) == 104);
static_assert(offsetof(HeapRecord, root) == 108 && offsetof(HeapRecord, tree_work) == 116);
static_assert(offsetof(HeapRecord, alloc_list) == 148 && offsetof(HeapRecord, lowest) == 152);
static_assert(offsetof(HeapRecord, highest_end) == 156 && offsetof(HeapRecord, large_allocs) == 160);
static_assert(offsetof(HeapRecord, large_frees) == 164 && offsetof(HeapRecord, total_bytes) == 168);
static_assert(offsetof(HeapRecord, large_bytes) == 172 && offsetof(HeapRecord, smallest_segment) == 176);
static_assert(offsetof(HeapRecord, get_more) == 180 && offsetof(HeapRecord, release) == 184);
static_assert(offsetof(HeapRecord, segments) == 188 && offsetof(HeapRecord, initial_segment) == 192);
static_assert(offsetof(HeapRecord, debug_fields) == 196 && offsetof(HeapRecord, tiled) == 228);
static_assert(offsetof(HeapRecord, busy) == 229 && offsetof(HeapRecord, tail_magic) == 240);
static_assert(sizeof(HeapRecord) == 244 && sizeof(HeapRecord) <= kHeapRecordBytes);
static_assert(sizeof(TreeLink) == 8 && sizeof(FreeNode) == 16);

struct HeapSegment {
    std::uint16_t magic;        // 0xBEEF
    std::uint8_t tail_slack;    // bytes of the caller's area the segment does not use
    std::uint8_t front_offset;  // caller's area start to this header
    std::uint32_t usable;       // segment length less this header
    HeapSegment *next;
    std::uint32_t magic_tail;   // 0xBEEFBBBB
};
static_assert(sizeof(HeapSegment) == 16);
static_assert(offsetof(HeapSegment, tail_slack) == 2 && offsetof(HeapSegment, front_offset) == 3 &&
              offsetof(HeapSegment, usable) == 4 && offsetof(HeapSegment, next) == 8 &&
              offsetof(HeapSegment, magic_tail) == 12);

// Header of a block handed to a caller (16 bytes; the caller's memory
// follows at a multiple of 16).
struct ListedHeader {
    ListedHeader *prev;
    ListedHeader *next;
    std::uint32_t size;  // as requested (plus the slack of a whole tiled segment)
    HeapRecord *heap;
};
static_assert(sizeof(ListedHeader) == 16);

// Header of a block the heap takes for itself (8 bytes).
struct OrdinaryHeader {
    std::uint32_t size;
    HeapRecord *heap;
};
static_assert(sizeof(OrdinaryHeader) == 8);

inline constexpr std::uint32_t listed_length(std::uint32_t size) { return (size + 31) & ~15u; }
inline constexpr std::uint32_t ordinary_length(std::uint32_t size) { return (size + 23) & ~15u; }
static_assert(listed_length(13) == 32 && listed_length(1) == 32 && listed_length(16) == 32 &&
              listed_length(17) == 48);
static_assert(ordinary_length(8) == 16 && ordinary_length(9) == 32 && ordinary_length(65528) == 65536 &&
              ordinary_length(65512) == 65520);

struct PoolTile {
    std::uint32_t magic;
    HeapRecord *heap;
    void *free_cells;
    char *next_fresh;
    std::uint32_t in_use;
    std::uint16_t cell_count;
    std::uint16_t cls;
    PoolTile *prev;
    PoolTile *next;
};
static_assert(sizeof(PoolTile) == 32);
static_assert(offsetof(PoolTile, heap) == 4 && offsetof(PoolTile, free_cells) == 8 &&
              offsetof(PoolTile, next_fresh) == 12 && offsetof(PoolTile, in_use) == 16 &&
              offsetof(PoolTile, cell_count) == 20 && offsetof(PoolTile, cls) == 22 &&
              offsetof(PoolTile, prev) == 24 && offsetof(PoolTile, next) == 28);

struct PoolClass {
    PoolTile *current;
    PoolTile *available;
    PoolTile *full;
};
static_assert(sizeof(PoolClass) == 12);

// The statistics record of _ustats is public (malloc.h, from
// include/_vrx/heap_records.h).
using HeapStats = ::_HEAPSTATS;
static_assert(sizeof(HeapStats) == 64);
static_assert(offsetof(HeapStats, _used) == 4 && offsetof(HeapStats, _tiled) == 8 &&
              offsetof(HeapStats, _shared) == 12 && offsetof(HeapStats, _max_free) == 16 &&
              offsetof(HeapStats, _allocations) == 20 && offsetof(HeapStats, _frees) == 24 &&
              offsetof(HeapStats, _pool_min) == 28 && offsetof(HeapStats, _pool_max) == 32 &&
              offsetof(HeapStats, _tile_bytes) == 36 && offsetof(HeapStats, _pool_allocations) == 40 &&
              offsetof(HeapStats, _pool_frees) == 44 && offsetof(HeapStats, _pool_alignment) == 48 &&
              offsetof(HeapStats, _pool_used) == 52 && offsetof(HeapStats, _reserved) == 56);

using HeapWalkCallback = int (*)(const void *entry, std::size_t length, int kind, int status, const char *file,
                                 std::size_t line);

// ------------------------------------------------------------ helpers
// The heaps this process created or opened.  A pointer taken from memory
// that may be a program's (a tile header, the word before a block, a handle
// the program passes) is only followed once it names one of them.
//
// Nobody takes a lock for the list: a slot is filled and emptied with one
// compare-and-exchange, and the list grows by chunks linked on with one
// more, so that no check, walk callback or signal handler can wait on it.
// The first chunk is static; the others come from system memory as more
// heaps live at once, and stay until termination.
struct HeapRegistryChunk {
    HeapRegistryChunk *next;
    HeapRecord **slots;
    std::uint32_t capacity;
    std::uint32_t used;  // slots handed out so far (emptied ones are null)
};
extern HeapRegistryChunk heap_registry VRX_HEAP_LOCAL;
// False only when the list must grow and there is no memory for it.
bool heap_register(HeapRecord *heap);
void heap_unregister(HeapRecord *heap);
// Gives back the chunks the list grew by (termination).
void heap_registry_release();

inline bool heap_is_listed(const HeapRecord *heap) {
    for (const HeapRegistryChunk *chunk = &heap_registry; chunk != nullptr;
         chunk = __atomic_load_n(&chunk->next, __ATOMIC_ACQUIRE)) {
        std::uint32_t n = __atomic_load_n(&chunk->used, __ATOMIC_ACQUIRE);
        HeapRecord **slots = chunk->slots;
        for (std::uint32_t i = 0; i < n; ++i)
            if (__atomic_load_n(&slots[i], __ATOMIC_RELAXED) == heap) return true;
    }
    return false;
}

// A heap's head magic is read before its lock is taken (and the entry
// points read it again under the lock), so a destroyed heap is refused
// instead of waited on.
inline bool heap_is_live(const HeapRecord *heap) {
    if (heap == nullptr || (reinterpret_cast<std::uintptr_t>(heap) & 15) != 0) return false;
    return heap_is_listed(heap) && heap->head_magic == kHeapMagic;
}

// True when both magic words of the record at `heap` read as a live heap's;
// memory that cannot be read is no heap (it does not fault).
bool heap_record_readable_live(const HeapRecord *heap);
// Reads of words that may lie in memory that cannot be read (guarded_read.cpp):
// while the scope lives, a read that faults yields false instead.  The
// scope is one record on the thread's exception chain, put there and taken
// off without a system call; nothing it guards calls out.
extern "C" int vrx_heap_probe_word(const std::uint32_t *at, std::uint32_t *value) __attribute__((visibility("hidden")));
VRX_HEAP_LOCAL std::uint32_t heap_probe_handler(plat_report *report, plat_registration *registration,
                                                plat_context *context, void *dispatcher);
class GuardedReads {
public:
    GuardedReads() : record_{nullptr, &heap_probe_handler} {
        plat_tib *tib = current_tib();
        record_.previous = static_cast<plat_registration *>(tib->exception_chain);
        // The record is whole before a fault can find it on the chain.
        __atomic_signal_fence(__ATOMIC_SEQ_CST);
        tib->exception_chain = &record_;
        __atomic_signal_fence(__ATOMIC_SEQ_CST);
    }
    ~GuardedReads() {
        __atomic_signal_fence(__ATOMIC_SEQ_CST);
        current_tib()->exception_chain = record_.previous;
        __atomic_signal_fence(__ATOMIC_SEQ_CST);
    }
    GuardedReads(const GuardedReads &) = delete;
    GuardedReads &operator=(const GuardedReads &) = delete;
    bool read(const std::uint32_t *at, std::uint32_t *value) const { return vrx_heap_probe_word(at, value) != 0; }

private:
    plat_registration record_;
};
// One guarded read.
VRX_HEAP_LOCAL bool heap_read_guarded(const std::uint32_t *at, std::uint32_t *value);

// The heap's lock for a LockGuard: null while the heap has none.
inline RuntimeLock *heap_lock_of(HeapRecord *heap) { return heap->locking ? &heap->lock : nullptr; }

inline std::uint32_t addr_of(const void *p) { return reinterpret_cast<std::uint32_t>(p); }

// A tracked block (the debug heap's) is an ordinary block whose data begins
// with its tracking index and a 0 word, so that the word before the
// caller's address is 0; the ordinary header (stored size, heap) lies 16
// and 12 bytes before the caller's address.  Only a heap with a tracking
// table has tracked blocks.
inline bool looks_tracked(const void *block) { return static_cast<const std::uint32_t *>(block)[-1] == 0; }
inline std::uint32_t tracked_stored_size(const void *block) { return static_cast<const std::uint32_t *>(block)[-4]; }
inline bool heap_has_tracking_table(const HeapRecord *heap) { return heap->debug_fields[0] != 0; }

// The heap named by a large block's header: the word before the block, or
// for a tracked block the word 12 bytes before it.
inline HeapRecord *header_heap(const void *block) {
    auto *words = static_cast<const std::uint32_t *>(block);
    std::uint32_t owner = words[-1] != 0 ? words[-1] : words[-3];
    return reinterpret_cast<HeapRecord *>(owner);
}

// A free block's clean-or-dirty marker, in its first byte after the links
// (blocks of more than 16 bytes).
inline void set_block_marker(void *block, std::uint32_t length, char marker) {
    if (length > 16) static_cast<char *>(block)[16] = marker;
}

// The allocated list of listed blocks, under the heap's lock: a block off
// it (by its links, which may be a copy of a header that is being
// overwritten) and onto its head.
inline void unlink_listed(HeapRecord *heap, const ListedHeader *h) {
    if (h->prev == nullptr)
        heap->alloc_list = h->next;
    else
        h->prev->next = h->next;
    if (h->next != nullptr) h->next->prev = h->prev;
}
inline void link_listed(HeapRecord *heap, ListedHeader *h) {
    auto *head = static_cast<ListedHeader *>(heap->alloc_list);
    h->prev = nullptr;
    h->next = head;
    if (head != nullptr) head->prev = h;
    heap->alloc_list = h;
}

// ------------------------------------------------------------ free tree (free_tree.cpp)
// Puts a free block into the tree with coalescing; the byte counts are the
// caller's business.  Returns false (tree unchanged) when it overlaps a free
// block.
VRX_HEAP_LOCAL bool tree_insert(HeapRecord *heap, void *block, std::uint32_t length);
// Takes the free block at `block` out of the tree when it is there with
// exactly `length` bytes.
bool tree_take_exact(HeapRecord *heap, void *block, std::uint32_t length);
// Takes the lowest-addressed free block of at least `need` bytes (the root
// must be at least that large): all of it when `whole`, else its first
// `need` bytes, the rest staying free.  Returns the block's start.
VRX_HEAP_LOCAL char *tree_take_first_fit(HeapRecord *heap, std::uint32_t need, bool whole);
// Takes from the lowest-addressed free block of at least `unit` bytes (the
// root must be at least that large) as many whole units as it holds, up to
// `most` bytes (a multiple of `unit`), the rest staying free; `taken`
// receives the bytes taken.  Returns the block's start.
VRX_HEAP_LOCAL char *tree_take_first_run(HeapRecord *heap, std::uint32_t unit, std::uint32_t most,
                                         std::uint32_t *taken);

// ------------------------------------------------------------ large allocator (heap_large.cpp)
// A block for a caller (listed) or for the heap itself (ordinary); counts a
// listed allocation.  Null when there is no memory.
VRX_HEAP_LOCAL void *large_alloc(HeapRecord *heap, std::uint32_t size, bool internal);
// True when a caller's address names a listed or tracked block of the heap
// that is in use: inside the heap's bounds, and a listed block in its place
// on the allocated list.  A freed block fails (its header became tree links,
// or lies inside a free block where the list has moved on).
bool block_in_use(const HeapRecord *heap, const void *block);
// Frees a listed or tracked block given by the caller's address; ignores
// blocks that fail block_in_use.
VRX_HEAP_LOCAL void large_free(HeapRecord *heap, void *block);
// Frees an ordinary block of the heap's own.
void large_free_internal(HeapRecord *heap, void *block);
// Adds memory as a segment; false when nothing was added.
bool add_memory(HeapRecord *heap, void *memory, std::uint32_t size, int clean);
// Recomputes lowest address, highest end and smallest segment.
void recompute_segment_bounds(HeapRecord *heap);
// True when [start, start + length) lies inside one of the heap's segments.
bool inside_segments(const HeapRecord *heap, std::uint32_t start, std::uint32_t length);

// ------------------------------------------------------------ pools (heap_pool.cpp)
inline std::uint32_t pool_class_count(const HeapRecord *heap) {
    return ((heap->pool_max_rounded - heap->pool_base) >> heap->pool_shift) + 1;
}

// A tile's heap must be live and the tile one of its classes' (or left over
// from torn-down pools).
inline bool tile_heap_sound(const PoolTile *tile) {
    const HeapRecord *heap = tile->heap;
    if (!heap_is_live(heap)) return false;
    if (tile->cls == kOrphanClass) return true;
    return heap->class_table != nullptr && tile->cls < pool_class_count(heap);
}

// Whether n is a multiple of a cell size d (1 to 256) without a divide: the
// low zero bits of d by a mask, its odd part by multiplying with that part's
// inverse modulo 2^32 (a multiple of the odd part maps to at most
// 0xFFFFFFFF / odd part, anything else above it).
struct CellDivisor {
    std::uint32_t inverse;  // of the odd part, modulo 2^32
    std::uint32_t limit;    // 0xFFFFFFFF / odd part
    std::uint32_t mask;     // the low bits that must be 0
    std::uint32_t shift;    // their count
};
constexpr CellDivisor make_cell_divisor(std::uint32_t d) {
    std::uint32_t shift = 0;
    while (((d >> shift) & 1) == 0) ++shift;
    std::uint32_t odd = d >> shift;
    std::uint32_t inverse = odd;  // right to 3 bits; each step doubles them
    for (int i = 0; i < 4; ++i) inverse *= 2 - odd * inverse;
    return CellDivisor{inverse, 0xFFFFFFFFu / odd, (1u << shift) - 1, shift};
}
struct CellDivisors {
    CellDivisor of[kSmallCellLimit + 1];
    constexpr CellDivisors() : of{} {
        for (std::uint32_t d = 1; d <= kSmallCellLimit; ++d) of[d] = make_cell_divisor(d);
    }
};
inline constexpr CellDivisors kCellDivisors{};
static_assert(kCellDivisors.of[24].inverse * 3u == 1u && kCellDivisors.of[24].shift == 3);
inline bool is_cell_multiple(std::uint32_t n, std::uint32_t d) {
    const CellDivisor &c = kCellDivisors.of[d];
    return (n & c.mask) == 0 && (n >> c.shift) * c.inverse <= c.limit;
}

// The tile that holds a pool cell of a live heap, or null.  It reads the
// first words of the block's page, which for a block that is not a cell
// belong to whatever lies there (another block, or a program's own data):
// the address sanitizer is told that this read is meant.
__attribute__((no_sanitize_address)) inline PoolTile *page_tile_of(const void *block) {
    std::uint32_t at = reinterpret_cast<std::uint32_t>(block);
    std::uint32_t page_start = at & ~(kPageSize - 1);
    if (at - page_start < sizeof(PoolTile)) return nullptr;
    auto *tile = reinterpret_cast<PoolTile *>(page_start);
    if (tile->magic != kPageTileMagic) return nullptr;
    // A program's own data may hold the magic word at a page start inside a
    // large block: the tile must also name a live heap and one of its
    // classes, and the address must be a cell of it.
    if (!tile_heap_sound(tile)) return nullptr;
    // A tile left over from torn-down pools keeps its cell size in its
    // fresh-cell field.
    const HeapRecord *heap = tile->heap;
    std::uint32_t cell = tile->cls == kOrphanClass ? reinterpret_cast<std::uint32_t>(tile->next_fresh)
                                                   : heap->pool_base + tile->cls * heap->pool_align;
    std::uint32_t offset = at - page_start - sizeof(PoolTile);
    if (cell == 0 || cell > kSmallCellLimit || offset >= tile->cell_count * cell || !is_cell_multiple(offset, cell))
        return nullptr;
    return tile;
}

// The tile of a block-tile cell, found through the word before the cell.
// A large block keeps its heap's address there, which is no tile; any other
// word may be a tile's address or stale data (a block freed twice after its
// memory was used and freed again), so it is followed only through a read
// that cannot fault.
inline PoolTile *block_tile_of(const void *block) {
    std::uint32_t at = reinterpret_cast<std::uint32_t>(block);
    if ((at & 3) != 0 || at < 4) return nullptr;
    PoolTile *tile = *reinterpret_cast<PoolTile *const *>(at - 4);
    if (tile == nullptr || (reinterpret_cast<std::uint32_t>(tile) & 15) != 0) return nullptr;
    // (A heap that ended without _udestroy may still be listed, and a tile
    // may lie where its record was: only a live heap is no tile.)
    if (heap_is_live(reinterpret_cast<const HeapRecord *>(tile))) return nullptr;
    std::uint32_t magic = 0;
    if (!heap_read_guarded(&tile->magic, &magic) || magic != kBlockTileMagic) return nullptr;
    if (!tile_heap_sound(tile)) return nullptr;
    // The word may name a tile without the address being one of its cells
    // (data that holds a tile's address): the address must be a cell's,
    // just past the cell's back-pointer area.  A tile left over from
    // torn-down pools keeps its cell size in its fresh-cell field and the
    // usable size in its free-list field.
    const HeapRecord *heap = tile->heap;
    bool orphan = tile->cls == kOrphanClass;
    std::uint32_t cell = orphan ? addr_of(tile->next_fresh) : heap->pool_base + tile->cls * heap->pool_align;
    std::uint32_t reserved = orphan ? cell - addr_of(tile->free_cells) : heap->pool_align;
    std::uint32_t first = addr_of(tile) + sizeof(PoolTile) + reserved;
    if (cell == 0 || at < first || at - first >= tile->cell_count * cell || (at - first) % cell != 0) return nullptr;
    return tile;
}

inline PoolTile *tile_of(const void *block) {
    PoolTile *tile = page_tile_of(block);
    return tile != nullptr ? tile : block_tile_of(block);
}

// A free cell links the next free cell of its tile in its first word,
// stored mixed with a key tied to the cell's own address, and a page-tile
// cell handed out has the word cleared (which decodes to no cell of its
// page).  So a page-tile cell whose first word does not decode to null or
// to a cell of its tile is in use: a second free of a cell is seen at once,
// for cells of every size (4-byte cells included), at the cost of one
// compare.  A cell whose word does decode so is looked up on its tile's
// free list before the free is refused: data of a live cell that happens
// to decode to a cell costs that look and nothing else.  The key also keeps
// data copied from a free cell from looking free at another address.
inline constexpr std::uint32_t kFreeCellKey = 0xF4EE0CE1u;
static_assert((kFreeCellKey & ~(kPageSize - 1)) != 0, "a cleared word decodes to another page");
inline std::uint32_t free_cell_marker(const void *cell) { return addr_of(cell) ^ kFreeCellKey; }
inline void *free_link(const void *cell) {
    return reinterpret_cast<void *>(*static_cast<const std::uint32_t *>(cell) ^ free_cell_marker(cell));
}
inline void set_free_link(void *cell, const void *next) {
    *static_cast<std::uint32_t *>(cell) = addr_of(next) ^ free_cell_marker(cell);
}
inline void mark_cell_used(void *cell) { *static_cast<std::uint32_t *>(cell) = 0; }
// True when `link` is null or the start of one of the tile's cells.
inline bool link_fits_tile(const PoolTile *tile, const void *link, std::uint32_t cell_size) {
    if (link == nullptr) return true;
    std::uint32_t first = addr_of(tile) + sizeof(PoolTile);
    std::uint32_t offset = addr_of(link) - first;
    return addr_of(link) >= first && offset < tile->cell_count * cell_size && is_cell_multiple(offset, cell_size);
}
inline bool cell_may_be_free(const PoolTile *tile, const void *cell, std::uint32_t cell_size) {
    return link_fits_tile(tile, free_link(cell), cell_size);
}

// Takes a cell; null when there is no memory.
VRX_HEAP_LOCAL void *pool_take(HeapRecord *heap, std::uint32_t size);
// The common case of pool_take, under the heap's lock: a cell of up to 256
// bytes popped from the free list of its class's current tile, when that
// leaves the tile with a cell to give.  Null sends the caller to pool_take.
inline void *pool_pop(HeapRecord *heap, std::uint32_t size) {
    if (size > kSmallCellLimit) return nullptr;
    std::uint32_t cell = (size + heap->pool_align - 1) & ~(heap->pool_align - 1);
    PoolTile *tile = heap->class_table[(cell - heap->pool_base) >> heap->pool_shift].current;
    if (tile == nullptr) return nullptr;
    void *result = tile->free_cells;
    if (result == nullptr) return nullptr;
    void *next = free_link(result);
    if (next == nullptr && tile->next_fresh == nullptr) return nullptr;  // the tile fills: lists change
    tile->free_cells = next;
    ++tile->in_use;
    heap->pool_bytes += cell;
    ++heap->pool_allocs;
    mark_cell_used(result);
    return result;
}
// Returns a cell to its tile; takes the heap's lock itself.
VRX_HEAP_LOCAL void pool_return(PoolTile *tile, void *block);
// The same under the heap's lock, which the caller holds.
VRX_HEAP_LOCAL void pool_return_locked(PoolTile *tile, void *block);
// The common case of pool_return, under the heap's lock: a cell of a page
// tile of a current class going back onto its tile's free list, when the
// tile neither was full nor becomes empty, and the cell's first word links
// no free cell and the cell lies below the tile's fresh part.  False sends
// the caller to pool_return_locked.
inline bool pool_push(PoolTile *tile, void *block) {
    HeapRecord *heap = tile->heap;
    if (tile->cls == kOrphanClass || tile->magic != kPageTileMagic || tile->in_use <= 1) return false;
    if (tile->free_cells == nullptr && tile->next_fresh == nullptr) return false;  // full: lists change
    std::uint32_t cell = heap->pool_base + tile->cls * heap->pool_align;
    // A cell that may be free, or one of the part never handed out, goes the
    // careful way (which refuses it when it is not in use).
    if (cell_may_be_free(tile, block, cell) || (tile->next_fresh != nullptr && block >= tile->next_fresh))
        return false;
    heap->pool_bytes -= cell;
    ++heap->pool_frees;
    --tile->in_use;
    heap->class_table[tile->cls].current = tile;
    set_free_link(block, tile->free_cells);
    tile->free_cells = block;
    return true;
}
// The usable size of a cell.
std::uint32_t pool_cell_usable(const PoolTile *tile);
// True when a cell of the tile is handed out: neither freed nor in the
// tile's part never handed out.
bool pool_cell_in_use(const PoolTile *tile, const void *block);
// Hands the page region, the cached pages and the empty tiles back to the
// tree.  False when a tile's magic is wrong.
bool pool_release_empty(HeapRecord *heap);
// Hands back cached pages and the page region until the root reaches `need`.
void pool_hand_back_for(HeapRecord *heap, std::uint32_t need);
int pool_configure(HeapRecord *heap, std::uint32_t min, std::uint32_t max, std::uint32_t cells, std::uint32_t flags);

inline bool in_pool_range(const HeapRecord *heap, std::uint32_t size) {
    return size >= heap->pool_min && size <= heap->pool_max;
}

// ------------------------------------------------------------ process-wide
RuntimeLock *traversal_lock();
bool traversal_lock_setup();
extern HeapRecord *default_heap_override VRX_HEAP_LOCAL;
extern HeapRecord *tiled_heap;
// The calling thread's default heap: the runtime heap while no thread has
// chosen another, else the thread's own.
VRX_HEAP_LOCAL HeapRecord *thread_default_heap();
inline HeapRecord *current_default_heap() {
    HeapRecord *heap = default_heap_override;
    return heap != nullptr ? heap : thread_default_heap();
}
// _umalloc's way after the calling thread's bins had nothing: the heap's
// lock, a bin refilled, the tree or the pools.
VRX_HEAP_LOCAL void *umalloc_locked(HeapRecord *heap, std::uint32_t n);

// ------------------------------------------------------------ exported functions
HeapRecord *_ucreate(void *memory, std::size_t size, int clean, int type, HeapGetMore get_more,
                     HeapRelease release);
HeapRecord *_uaddmem(HeapRecord *heap, void *memory, std::size_t size, int clean);
int _uopen(HeapRecord *heap);
int _uclose(HeapRecord *heap);
int _udestroy(HeapRecord *heap, int force);
void *_ucalloc(HeapRecord *heap, std::size_t count, std::size_t size);
void *_urealloc(void *block, std::size_t size);
void _ufree(void *block);
int _uheapmin(HeapRecord *heap);
HeapRecord *_udefault(HeapRecord *heap);
HeapRecord *_mheap(const void *block);
std::size_t _msize(const void *block);
int _ustats(HeapRecord *heap, HeapStats *stats);
int _upool(HeapRecord *heap, std::size_t min, std::size_t max, std::size_t cells, int flags);
int _uheapchk(HeapRecord *heap);
int _uheapset(HeapRecord *heap, unsigned fill);
int _uheap_walk(HeapRecord *heap, HeapWalkCallback callback);
HeapRecord *_runtime_heap();
int _heapmin();
int _heapchk();
int _heapset(unsigned fill);
int _heap_walk(HeapWalkCallback callback);
void *_tmalloc(std::size_t size);
void *_tcalloc(std::size_t count, std::size_t size);
void *_trealloc(void *block, std::size_t size);
void _tfree(void *block);
int _theapmin();

// The check routine behind _uheapchk, _uheapset and _uheap_walk.
int heap_check(HeapRecord *heap, bool fill, unsigned char fill_byte, HeapWalkCallback callback);

}  // namespace vrx

#endif
