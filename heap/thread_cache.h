// Per-thread caches in front of the free tree and the pools.
//
// A thread keeps, for up to kCacheEntries regular heaps, bins of free
// listed blocks of exact lengths 32 to 2048 bytes and bins of pool cells of
// page tiles.  A cached block stays on its heap's allocated list with its
// size word marked (kCachedMark and its length), and links the next block
// of its bin in its first data word, mixed with a key tied to its address;
// a cached cell stays counted in its tile.  Requests, frees and reallocs
// are served from the bins without the heap's lock; the lock is taken to
// refill a bin, to give a bin's surplus back, and by every observer of the
// heap (check, walk, statistics, _uheapmin, _udestroy, _uclose, _upool),
// which first takes every thread's cached blocks and cells of the heap back
// and keeps the caches of the heap paused until it lets the heap's lock go.
//
// Lock order: the heap's lock, then the directory list lock.  An entry's
// owner works on it without either (see entry_enter), and a paused entry
// sends it the locked way.
#ifndef VRX_HEAP_THREAD_CACHE_H
#define VRX_HEAP_THREAD_CACHE_H

#include <cstdint>

#include "heap/heap_internal.h"
#include "runtime/deferral.h"

namespace vrx {

inline constexpr std::uint32_t kCachedMark = 0x80000000u;
inline constexpr std::uint32_t kCacheMinLength = 32;
inline constexpr std::uint32_t kCacheMaxLength = 2048;
inline constexpr std::uint32_t kCacheClasses = (kCacheMaxLength - kCacheMinLength) / 16 + 1;
inline constexpr std::uint32_t kCacheBinBlocks = 64;     // blocks a bin holds at most
inline constexpr std::uint32_t kCacheBinBytes = 16384;    // and bytes
inline constexpr std::uint32_t kCacheEntryBytes = 262144; // bytes an entry holds at most
inline constexpr std::uint32_t kCacheRefillBytes = 8192; // taken from the tree at once, at most
inline constexpr std::uint32_t kCacheRefillBlocks = 16;
inline constexpr unsigned kCacheEntries = 4;
inline constexpr std::uint32_t kCacheLinkKey = 0xCAC4EB1Du;
static_assert(kCacheClasses == 127);
static_assert(kCacheRefillBytes / kCacheMaxLength >= 1);  // a refill of the longest class takes a block at least
static_assert(listed_length(kCacheMaxLength - 16) == kCacheMaxLength && listed_length(1) == kCacheMinLength);

struct CacheBin {
    ListedHeader *head;
    std::uint32_t count;
};

// Pool cells of page tiles (8 to 256 bytes) have bins of their own, by the
// pool's class.  A cached cell stays handed out as its tile counts it; it
// links the next cell of its bin in its first word, mixed with a key tied
// to its address, and carries a mark tied to its address in its second.
inline constexpr std::uint32_t kCacheCellClasses = 64;
inline constexpr std::uint32_t kCacheCellKey = 0x5EA1CE11u;
inline constexpr std::uint32_t kCacheMinCell = 8;
static_assert(kCacheCellClasses * 4 >= kSmallCellLimit, "every page-tile class of the finest alignment");

struct CellBin {
    void *head;
    std::uint32_t count;
};

struct CacheEntry {
    HeapRecord *heap;      // null while the entry is unused
    std::uint32_t busy;    // 1 while the owning thread works on the entry
    std::uint32_t paused;  // an observer holds the entry: its owner keeps out
    std::uint32_t bytes;   // cached
    std::uint32_t allocs;  // served from the bins, not yet counted in the record
    std::uint32_t frees;   // taken into the bins, not yet counted in the record
    // The heap's bounds and pool range as the owner last saw them under the
    // heap's lock, so that its lock-free work reads no line of the record
    // that other threads write.  A segment added since only sends a block
    // the locked way; no segment that holds a cached block goes away.
    std::uint32_t base;  // lowest address a block's header may have
    std::uint32_t span;  // bytes from there to the highest end
    std::uint32_t pool_min;
    std::uint32_t pool_span;  // the pools' largest request less their smallest
    std::uint32_t pool_base;
    std::uint32_t pool_shift;
    std::uint32_t pool_align;
    std::uint32_t cell_allocs;  // cells served from the bins, not yet counted in the record
    std::uint32_t cell_frees;   // cells taken into the bins, likewise
    std::uint32_t cell_bytes;   // bytes of cells served less bytes taken (modulo 2^32), likewise
    CacheBin bins[kCacheClasses];
    CellBin cells[kCacheCellClasses];
};

struct CacheDirectory {
    CacheDirectory *next;
    CacheDirectory *prev;
    CacheEntry entries[kCacheEntries];
};
// Two pages a thread, made when it first caches.
inline constexpr std::uint32_t kCacheDirectoryBytes = 2 * kPageSize;
static_assert(sizeof(CacheDirectory) <= kCacheDirectoryBytes);

// Made at start-up, while the process has one thread.
bool cache_setup();

// True when the heap may have caches: regular, neither shared nor tiled.
inline bool heap_cacheable(const HeapRecord *heap) { return heap->shared == 0 && heap->tiled == 0; }

// Changes a block's size word from `seen` to `claimed` when it still holds
// `seen`: the one free of a block that may race with another (a program's
// fault) wins.  One instruction without the bus lock while the process has
// one thread.
inline bool claim_size_word(std::uint32_t *word, std::uint32_t seen, std::uint32_t claimed) {
    if (sem_private_bus_locked)
        return __atomic_compare_exchange_n(word, &seen, claimed, false, __ATOMIC_ACQ_REL, __ATOMIC_RELAXED);
    if (*word != seen) return false;
    *word = claimed;
    return true;
}

// ------------------------------------------------------------ the owner's way in
// An entry is its owning thread's alone except while an observer (which
// holds the heap's lock) pauses it.  The owner marks itself busy and then
// reads the pause flag; an observer sets the flag, has every thread pass a
// memory barrier (DosPlatSerializeThreads), and then waits until the owner
// is not busy.  Either the owner sees the flag or the observer sees the
// owner busy, and the owner's common case pays two plain stores and a load.
// Where the system cannot serialize the threads, the owner fences instead.
extern bool cache_owner_fences VRX_HEAP_LOCAL;

inline void entry_leave(CacheEntry *e) { __atomic_store_n(&e->busy, 0u, __ATOMIC_RELEASE); }

// True when the owner may work on the entry (it is busy until
// entry_leave); false leaves it alone.
inline bool entry_enter(CacheEntry *e) {
    __atomic_store_n(&e->busy, 1u, __ATOMIC_RELAXED);
    if (cache_owner_fences)
        __atomic_thread_fence(__ATOMIC_SEQ_CST);
    else
        __atomic_signal_fence(__ATOMIC_SEQ_CST);
    // (An entry an observer emptied for good stays paused until its owner
    // names another heap with it, so the heap the owner found it by holds.)
    if (__atomic_load_n(&e->paused, __ATOMIC_RELAXED) == 0) return true;
    entry_leave(e);
    return false;
}

// The calling thread's directory of caches, from its thread block.
inline CacheDirectory *my_directory(const plat_tib *tib) { return static_cast<CacheDirectory *>(tib->heap_word); }
inline CacheDirectory *my_directory() { return my_directory(current_tib()); }

inline CacheEntry *entry_for(CacheDirectory *d, const HeapRecord *heap) {
    for (CacheEntry &e : d->entries)
        if (__atomic_load_n(&e.heap, __ATOMIC_RELAXED) == heap) return &e;
    return nullptr;
}

inline std::uint32_t cache_class_of(std::uint32_t length) { return (length >> 4) - 2; }

// A bin's links are mixed with a key tied to the block's address, so that a
// write into a freed block is unlikely to name another block.
inline ListedHeader *cache_link_of(const ListedHeader *h) {
    std::uint32_t word = *reinterpret_cast<const std::uint32_t *>(h + 1);
    return reinterpret_cast<ListedHeader *>(word ^ addr_of(h) ^ kCacheLinkKey);
}
inline void cache_set_link(ListedHeader *h, const ListedHeader *next) {
    *reinterpret_cast<std::uint32_t *>(h + 1) = addr_of(next) ^ addr_of(h) ^ kCacheLinkKey;
}

// True when a block's header at `at` lies inside the heap's bounds as the
// entry knows them, on a 16-byte boundary: a plausibility check that keeps
// a damaged link or a wild pointer from being followed far.
inline bool cache_header_inside(const CacheEntry *e, std::uint32_t at) {
    return (at & 15) == 0 && at - e->base < e->span;
}

// The blocks a bin holds at most: kCacheBinBlocks, or fewer for the bytes.
struct CacheBinLimits {
    std::uint32_t count[kCacheClasses];
    constexpr CacheBinLimits() : count{} {
        for (std::uint32_t c = 0; c < kCacheClasses; ++c) {
            std::uint32_t by_bytes = kCacheBinBytes / ((c + 2) * 16);
            count[c] = by_bytes < kCacheBinBlocks ? by_bytes : kCacheBinBlocks;
        }
    }
    constexpr std::uint32_t operator[](std::uint32_t c) const { return count[c]; }
};
inline constexpr CacheBinLimits kCacheBinLimit{};
static_assert(kCacheBinLimit[0] == kCacheBinBlocks && kCacheBinLimit[kCacheClasses - 1] * kCacheMaxLength <= kCacheBinBytes);

// The longest request a bin serves.
inline constexpr std::uint32_t kCacheMaxRequest = kCacheMaxLength - 16;
static_assert(listed_length(kCacheMaxRequest) == kCacheMaxLength);

// True when a request of n bytes is of the pools' range, as the entry knows
// it (one compare: the range is empty while the heap has no pools).
inline bool in_entry_pools(const CacheEntry *e, std::uint32_t n) { return n - e->pool_min <= e->pool_span; }

// ------------------------------------------------------------ pool cells
inline std::uint32_t cell_mark(const void *cell) { return addr_of(cell) ^ kCacheCellKey; }
inline void *cell_link_of(const void *cell) {
    return reinterpret_cast<void *>(*static_cast<const std::uint32_t *>(cell) ^ addr_of(cell) ^ kCacheLinkKey);
}
inline void set_cell_link(void *cell, const void *next) {
    *static_cast<std::uint32_t *>(cell) = addr_of(next) ^ addr_of(cell) ^ kCacheLinkKey;
}

// The first word of a page: a tile's magic, or whatever lies there (the
// address sanitizer is told that this read is meant).
__attribute__((no_sanitize_address)) inline std::uint32_t page_first_word(std::uint32_t page) {
    return *reinterpret_cast<const std::uint32_t *>(page);
}

// The cell size of class `cls` of a page tile as the entry knows the pools,
// or 0 when such cells have no bins.
inline std::uint32_t cached_cell_size(const CacheEntry *e, std::uint32_t cls) {
    if (cls >= kCacheCellClasses) return 0;  // the left-over tiles' class too
    std::uint32_t cell = e->pool_base + cls * e->pool_align;
    return cell >= kCacheMinCell && cell <= kSmallCellLimit ? cell : 0;
}

// True when `cell` is a cell of a page tile of the heap, of class `cls`
// and `size` bytes.  The page's first words are read only once the address
// lies inside the heap's bounds.
inline bool cell_of_heap(const CacheEntry *e, const HeapRecord *heap,
                                                              const void *cell, std::uint32_t cls,
                                                              std::uint32_t size) {
    std::uint32_t at = addr_of(cell);
    if ((at & 3) != 0 || at - e->base >= e->span) return false;
    std::uint32_t page = at & ~(kPageSize - 1);
    auto *tile = reinterpret_cast<const PoolTile *>(page);
    std::uint32_t offset = at - page - sizeof(PoolTile);
    return at - page >= sizeof(PoolTile) && page_first_word(page) == kPageTileMagic && tile->heap == heap &&
           tile->cls == cls && offset < tile->cell_count * size && is_cell_multiple(offset, size);
}

// The entry entered: a cell for a request of n bytes of the pools' range
// from its bin, or null.
__attribute__((always_inline)) inline void *cell_pop(CacheEntry *e, const HeapRecord *heap, std::uint32_t n) {
    std::uint32_t a = e->pool_align;
    std::uint32_t cls = (((n + a - 1) & ~(a - 1)) - e->pool_base) >> e->pool_shift;
    std::uint32_t size = cached_cell_size(e, cls);
    if (size == 0) return nullptr;
    CellBin &bin = e->cells[cls];
    void *cell = bin.head;
    if (cell == nullptr) return nullptr;
    auto *words = static_cast<std::uint32_t *>(cell);
    // As for blocks: a damaged link gives the bin up.  (The mark, tied to
    // the address, is read only inside the heap's bounds.)
    std::uint32_t at = addr_of(cell);
    if ((at & 3) != 0 || at - e->base >= e->span || words[1] != cell_mark(cell)) {
        bin = CellBin{nullptr, 0};
        return nullptr;
    }
    bin.head = cell_link_of(cell);
    --bin.count;
    e->bytes -= size;
    ++e->cell_allocs;
    e->cell_bytes += size;
    words[0] = 0;  // as a tile hands a cell out
    words[1] = 0;
    return cell;
}

// The entry entered: a block of the bin for n bytes (not of a pool's
// range), or null.
__attribute__((always_inline)) inline void *bin_pop(CacheEntry *e, const HeapRecord *heap, std::uint32_t n) {
    std::uint32_t length = listed_length(n);
    CacheBin &bin = e->bins[cache_class_of(length)];
    ListedHeader *h = bin.head;
    if (h == nullptr) return nullptr;
    // A link that a write into a freed block changed names no cached block:
    // the bin's blocks are given up (the check reports them) and the
    // request goes the locked way.
    if (!cache_header_inside(e, addr_of(h)) || h->size != (kCachedMark | length) || h->heap != heap) {
        bin = CacheBin{nullptr, 0};
        return nullptr;
    }
    bin.head = cache_link_of(h);
    --bin.count;
    e->bytes -= length;
    ++e->allocs;
    h->size = n;
    *reinterpret_cast<char *>(h + 1) = kDirtyMarker;
    return h + 1;
}

// The block's own header shows it a listed block in use that a bin may
// take: the size word read as `size` (1 to kCacheMaxRequest, so not marked
// as freed), the header inside the heap's bounds, the list links 16-byte
// aligned (or null).
//
// The header alone decides: a block freed to the tree has tree links in
// its header or, inside a larger free block, a size word marked as freed;
// a cached block's size word carries the mark.  The list neighbours are not
// read (they are other blocks, often other threads' lines).
inline bool header_in_use(const CacheEntry *e, const std::uint32_t *words, std::uint32_t size) {
    std::uint32_t start = addr_of(words) - 16;
    return cache_header_inside(e, start) && e->span - (start - e->base) >= listed_length(size) &&
           ((words[-4] | words[-3]) & 15) == 0;
}

// The entry entered and the block's header judged: the block goes into its
// bin, its size word marked.  Returns the bin's class.
//
// The mark is a plain store: a second free after the first sees it, but two
// frees of one block at the same instant on two threads (a data race in the
// program) are not told apart here, as a bus-locked exchange on every free
// would cost more than the rest of the free.
__attribute__((always_inline)) inline std::uint32_t bin_push(CacheEntry *e, std::uint32_t *words, std::uint32_t size) {
    std::uint32_t length = listed_length(size);
    words[-2] = kCachedMark | length;
    std::uint32_t cls = cache_class_of(length);
    CacheBin &bin = e->bins[cls];
    auto *h = reinterpret_cast<ListedHeader *>(words) - 1;
    cache_set_link(h, bin.head);
    bin.head = h;
    ++bin.count;
    e->bytes += length;
    ++e->frees;
    return cls;
}

// After a block went into bin `cls`: true when the bins are over their
// bounds (cache_trim gives some back).
inline bool bins_over(const CacheEntry *e, std::uint32_t cls) {
    return e->bins[cls].count > kCacheBinLimit[cls] || e->bytes > kCacheEntryBytes;
}

// A block for a request of n bytes from the calling thread's bin, without
// the heap's lock; null sends the caller the locked way.  The caller holds
// a deferral scope; `tib` is the calling thread's block.
__attribute__((always_inline)) inline void *cache_take(const plat_tib *tib, HeapRecord *heap, std::uint32_t n) {
    if (n - 1 >= kCacheMaxRequest) return nullptr;  // 0 too
    CacheDirectory *d = my_directory(tib);
    if (d == nullptr) return nullptr;
    CacheEntry *e = entry_for(d, heap);
    if (e == nullptr || !entry_enter(e)) return nullptr;
    void *result = in_entry_pools(e, n) ? cell_pop(e, heap, n) : bin_pop(e, heap, n);
    entry_leave(e);
    return result;
}

// Before the heap's lock is taken for a request: the calling thread's
// directory is made when it has none (a system call that needs no lock).
VRX_HEAP_LOCAL void cache_prepare(const HeapRecord *heap);

// Under the heap's lock: refills the calling thread's bin for n bytes from
// the tree (making its directory and entry first) and serves from it; null
// sends the caller to large_alloc.
VRX_HEAP_LOCAL void *cache_refill_take(HeapRecord *heap, std::uint32_t n);

// The calling thread's bins went over their bounds after a free into bin
// `cls`: some of their blocks go back to the tree under the heap's lock.
VRX_HEAP_LOCAL void cache_trim(HeapRecord *heap, CacheEntry *e, std::uint32_t cls);
// The same for the cell bin of class `cls`: cells go back to their tiles.
VRX_HEAP_LOCAL void cache_trim_cells(HeapRecord *heap, CacheEntry *e, std::uint32_t cls);
// Under the heap's lock: refills the calling thread's cell bin for a
// request of n bytes of the pools' range and serves from it; null sends
// the caller to the pools.
VRX_HEAP_LOCAL void *cache_refill_cells(HeapRecord *heap, std::uint32_t n);

// The calling thread's entry for the heap a block being freed or resized
// names, when the block's address and size word let a bin deal with it;
// null otherwise.  `size` receives the size word.
__attribute__((always_inline)) inline CacheEntry *entry_of_block(const plat_tib *tib, void *block,
                                                                HeapRecord **heap, std::uint32_t *size) {
    std::uint32_t at = addr_of(block);
    if ((at & 15) != 0 || at < 32) return nullptr;
    CacheDirectory *d = my_directory(tib);
    if (d == nullptr) return nullptr;
    auto *words = static_cast<std::uint32_t *>(block);
    *heap = reinterpret_cast<HeapRecord *>(__atomic_load_n(&words[-1], __ATOMIC_RELAXED));
    if (*heap == nullptr) return nullptr;
    CacheEntry *e = entry_for(d, *heap);
    if (e == nullptr) return nullptr;
    *size = __atomic_load_n(&words[-2], __ATOMIC_RELAXED);
    if (*size - 1 >= kCacheMaxRequest) return nullptr;  // a marked word too
    return e;
}

// Takes a block being freed into the calling thread's bin, without the
// heap's lock, when its own header shows it a listed block in use of a heap
// the thread caches (see header_in_use); false sends the caller the locked
// way (which decides as it always did).  The caller holds a deferral scope;
// `tib` is the calling thread's block.
__attribute__((always_inline)) inline bool cache_put(const plat_tib *tib, void *block) {
    HeapRecord *heap;
    std::uint32_t size;
    CacheEntry *e = entry_of_block(tib, block, &heap, &size);
    if (e == nullptr || !entry_enter(e)) return false;
    auto *words = static_cast<std::uint32_t *>(block);
    if (!header_in_use(e, words, size)) {
        entry_leave(e);
        return false;
    }
    std::uint32_t cls = bin_push(e, words, size);
    entry_leave(e);
    if (bins_over(e, cls)) cache_trim(heap, e, cls);
    return true;
}

// Takes a page-tile cell being freed into the calling thread's bin, without
// the heap's lock, when its tile and words show it a cell in use of a heap
// the thread caches; false sends the caller the locked way.  A cell whose
// second word holds the cached mark may be cached already: the locked way
// takes every cache of the heap back before it decides.  The caller holds
// a deferral scope.
__attribute__((always_inline)) inline bool cache_put_cell(const plat_tib *tib, void *block) {
    std::uint32_t at = addr_of(block);
    std::uint32_t page = at & ~(kPageSize - 1);
    if (at - page < sizeof(PoolTile) || (at & 3) != 0) return false;
    CacheDirectory *d = my_directory(tib);
    if (d == nullptr) return false;
    if (page_first_word(page) != kPageTileMagic) return false;
    auto *tile = reinterpret_cast<PoolTile *>(page);
    HeapRecord *heap = tile->heap;
    CacheEntry *e = entry_for(d, heap);
    if (e == nullptr) return false;
    std::uint32_t cls = tile->cls;
    // A cell of a class the bins never take goes the locked way without
    // entering (a shape the copies have from before a reshape is checked
    // again inside).
    if (cached_cell_size(e, cls) == 0 || !entry_enter(e)) return false;
    std::uint32_t size = cached_cell_size(e, cls);
    auto *words = static_cast<std::uint32_t *>(block);
    std::uint32_t offset = at - page - sizeof(PoolTile);
    // (The second word is read only for a cell of 8 bytes or more.)
    bool taken = size != 0 && offset < tile->cell_count * size && is_cell_multiple(offset, size) &&
                 words[1] != cell_mark(block) && !cell_may_be_free(tile, block, size) &&
                 (tile->next_fresh == nullptr || static_cast<char *>(block) < tile->next_fresh);
    bool over = false;
    if (taken) {
        words[1] = cell_mark(block);  // a plain store, as for blocks (see bin_push)
        CellBin &bin = e->cells[cls];
        set_cell_link(block, bin.head);
        bin.head = block;
        ++bin.count;
        e->bytes += size;
        ++e->cell_frees;
        e->cell_bytes -= size;
        over = bin.count > kCacheBinBlocks || bin.count * size > kCacheBinBytes || e->bytes > kCacheEntryBytes;
    }
    entry_leave(e);
    if (over) cache_trim_cells(heap, e, cls);
    return taken;
}

// True when a cell's second word holds the cached mark (a cell of a page
// tile of 8 bytes or more).
inline bool cell_marked_cached(const PoolTile *tile, const void *block) {
    if (tile->magic != kPageTileMagic || tile->cls == kOrphanClass) return false;
    const HeapRecord *heap = tile->heap;
    std::uint32_t size = heap->pool_base + tile->cls * heap->pool_align;
    return size >= kCacheMinCell && size <= kSmallCellLimit &&
           static_cast<const std::uint32_t *>(block)[1] == cell_mark(block);
}

// Resizes a block to n bytes through the calling thread's bins, without
// the heap's lock: in place when its length stays, else by a move to a
// block of a bin and the old block into its own bin.  Null sends the caller
// the locked way.  The caller holds a deferral scope.
VRX_HEAP_LOCAL void *cache_realloc(const plat_tib *tib, void *block, std::uint32_t n);

// Set once any heap has had pools: frees then look for a block's tile
// before the caches, since the word before a pool cell is any data.
extern bool pools_seen VRX_HEAP_LOCAL;

// The locked way of a free the calling thread's bins did not take.
VRX_HEAP_LOCAL void ufree_locked(void *block);

// _ufree's body, for free to use without a call.
__attribute__((always_inline)) inline void ufree_inline(void *block) {
    if (block == nullptr) return;
    // The word before a pool cell is any data, so while some heap has pools
    // a block's tile is looked for first.
    {
        // One scope for every way: the lock guards' own scopes inside it are
        // a look at the thread block.
        DeferralScope deferral;
        if (__atomic_load_n(&pools_seen, __ATOMIC_RELAXED)) {
            if (cache_put_cell(deferral.tib_, block)) return;
            if (PoolTile *tile = tile_of(block)) {
                pool_return(tile, block);
                return;
            }
        }
        if (cache_put(deferral.tib_, block)) return;
    }
    ufree_locked(block);
}

// Under the heap's lock: takes every thread's cached blocks of the heap back
// into the tree and folds the entries' counts into the record; with
// `pause`, the entries stay paused until cache_resume.  Returns the first
// cached block found damaged (left where it is), or null.
void *cache_reclaim(HeapRecord *heap, bool pause);
// Under the heap's lock: the calling thread's own cached blocks of the heap
// back into the tree.
void cache_reclaim_own(HeapRecord *heap);
void cache_resume(HeapRecord *heap);
// Takes the blocks back (the heap's lock is taken here when the heap has
// one) and removes the heap from every directory (_udestroy, _uclose).
void cache_forget(HeapRecord *heap);

// Forgets every cache of a heap record at this address without touching
// its blocks (a heap that ended without _udestroy; _ucreate over it).
void cache_drop(const HeapRecord *heap);

// An observer's hold on the caches of a heap whose lock it holds: they are
// taken back when it begins and resumed when it ends.
class CacheQuiet {
public:
    explicit CacheQuiet(HeapRecord *heap) : heap_(heap) { damaged_ = cache_reclaim(heap, true); }
    ~CacheQuiet() { cache_resume(heap_); }
    CacheQuiet(const CacheQuiet &) = delete;
    CacheQuiet &operator=(const CacheQuiet &) = delete;
    void *damaged() const { return damaged_; }

private:
    HeapRecord *heap_;
    void *damaged_;
};

// False keeps every block out of the caches from now on (tests of the
// tree's own order and of the allocated list turn them off).
extern bool heap_caches_on;


}  // namespace vrx

#endif
