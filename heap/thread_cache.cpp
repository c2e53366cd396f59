// Per-thread caches of large blocks (see thread_cache.h).
#include "heap/thread_cache.h"

#include <vrxplat/vrxplat.h>

#include "runtime/deferral.h"
#include "string/string_functions.h"

namespace vrx {

bool pools_seen = false;
bool heap_caches_on = true;
bool cache_owner_fences = true;

void cache_thread_end(void *arg);

namespace {

RuntimeLock g_directory_list_lock;
bool g_directory_list_lock_made;
CacheDirectory *g_directories;

class ListHold {
public:
    ListHold() : guard_(&g_directory_list_lock, FatalSite::kTraverseRequest, FatalSite::kTraverseRelease) {}

private:
    LockGuard guard_;
};

// Under the heap's lock: the owner's copies of the heap's bounds and pool
// range, and the entry's counts into the record.
void refresh_entry(HeapRecord *heap, CacheEntry *e) {
    e->base = heap->lowest - 24;
    e->span = heap->highest_end - e->base;
    e->pool_min = heap->pool_min;
    e->pool_span = heap->pool_max - heap->pool_min;
    e->pool_base = heap->pool_base;
    e->pool_shift = heap->pool_shift;
    e->pool_align = heap->pool_align;
    heap->large_allocs += e->allocs;
    heap->large_frees += e->frees;
    heap->pool_allocs += e->cell_allocs;
    heap->pool_frees += e->cell_frees;
    heap->pool_bytes += e->cell_bytes;
    e->allocs = e->frees = 0;
    e->cell_allocs = e->cell_frees = e->cell_bytes = 0;
}

// Under the heap's lock, the entry held: a cached block goes back to the
// tree.  False when it is not sound (it stays where it is).
bool give_back(HeapRecord *heap, CacheEntry *e, ListedHeader *h, std::uint32_t length) {
    ListedHeader saved = *h;
    if (!tree_insert(heap, h, length)) return false;
    unlink_listed(heap, &saved);
    heap->large_bytes -= length;
    e->bytes -= length;
    return true;
}

// A cached block's header as its bin left it.
bool cached_sound(const HeapRecord *heap, const ListedHeader *h, std::uint32_t length) {
    std::uint32_t at = addr_of(h);
    return (at & 15) == 0 && inside_segments(heap, at, length) && h->size == (kCachedMark | length) &&
           h->heap == heap;
}

// Under the heap's lock, the entry held: a bin keeps its first `keep`
// blocks and gives the others back.  Returns a damaged block (it and the
// blocks after it stay in the bin), or null.
ListedHeader *trim_bin(HeapRecord *heap, CacheEntry *e, std::uint32_t cls, std::uint32_t keep) {
    CacheBin &bin = e->bins[cls];
    std::uint32_t length = (cls + 2) * 16;
    ListedHeader *cut = nullptr;
    ListedHeader *h = bin.head;
    std::uint32_t kept = 0;
    for (; kept < keep && h != nullptr; ++kept) {
        if (!cached_sound(heap, h, length)) return h;
        cut = h;
        h = cache_link_of(h);
    }
    std::uint32_t left = bin.count - kept;
    while (h != nullptr) {
        ListedHeader *next = nullptr;
        bool sound = left != 0 && cached_sound(heap, h, length);
        if (sound) next = cache_link_of(h);
        if (!sound || !give_back(heap, e, h, length)) {
            if (cut == nullptr)
                bin.head = h;
            else
                cache_set_link(cut, h);
            bin.count = kept + left;
            return h;
        }
        h = next;
        --left;
    }
    if (cut == nullptr)
        bin.head = nullptr;
    else
        cache_set_link(cut, nullptr);
    bin.count = kept;
    return nullptr;
}

// Under the heap's lock, the entry held: a cell bin keeps its first `keep`
// cells and gives the others back to their tiles.  The record counted the
// cells handed out while they were cached; the tile's free counts them
// again, which the record is corrected for first.  Returns a damaged cell
// (it and the cells after it are given up), or null.
void *trim_cells(HeapRecord *heap, CacheEntry *e, std::uint32_t cls, std::uint32_t keep) {
    CellBin &bin = e->cells[cls];
    std::uint32_t size = cached_cell_size(e, cls);
    void *cut = nullptr;
    void *cell = bin.head;
    std::uint32_t kept = 0;
    auto sound = [&](void *c) {
        return cell_of_heap(e, heap, c, cls, size) && static_cast<std::uint32_t *>(c)[1] == cell_mark(c);
    };
    for (; kept < keep && cell != nullptr; ++kept) {
        if (!sound(cell)) break;
        cut = cell;
        cell = cell_link_of(cell);
    }
    std::uint32_t left = bin.count - kept;
    void *damaged = nullptr;
    while (cell != nullptr) {
        if (left == 0 || !sound(cell)) {
            damaged = cell;
            break;
        }
        void *next = cell_link_of(cell);
        auto *words = static_cast<std::uint32_t *>(cell);
        words[0] = 0;
        words[1] = 0;
        --heap->pool_frees;
        heap->pool_bytes += size;
        e->bytes -= size;
        pool_return_locked(reinterpret_cast<PoolTile *>(addr_of(cell) & ~(kPageSize - 1)), cell);
        cell = next;
        --left;
    }
    if (cut == nullptr)
        bin.head = nullptr;
    else
        set_cell_link(cut, nullptr);
    bin.count = kept;
    // (A damaged cell's bin is given up from there: its bytes stay counted
    // as cached, which the check reports.)
    return damaged;
}

inline std::uint32_t cached_length(const ListedHeader *h) { return h->size & ~kCachedMark; }

int by_address(const void *a, const void *b) {
    std::uint32_t x = addr_of(*static_cast<ListedHeader *const *>(a));
    std::uint32_t y = addr_of(*static_cast<ListedHeader *const *>(b));
    return x < y ? -1 : x > y ? 1 : 0;
}

// Under the heap's lock, the entry held: sound cached blocks taken off their
// bins go back to the tree, each run of neighbouring blocks as one free
// block (one tree insert for the run where each block would take one).  A
// run the tree refuses goes back block by block; a block refused then goes
// back onto its bin.
void give_back_runs(HeapRecord *heap, CacheEntry *e, ListedHeader **blocks, std::uint32_t n) {
    qsort(blocks, n, sizeof *blocks, by_address);
    for (std::uint32_t i = 0; i < n;) {
        std::uint32_t start = addr_of(blocks[i]);
        std::uint32_t end = start + cached_length(blocks[i]);
        std::uint32_t j = i + 1;
        while (j < n && addr_of(blocks[j]) == end) end += cached_length(blocks[j++]);
        // Off the list first: the insert makes the run's first header links
        // of the tree.
        for (std::uint32_t k = i; k < j; ++k) unlink_listed(heap, blocks[k]);
        if (tree_insert(heap, blocks[i], end - start)) {
            heap->large_bytes -= end - start;
            e->bytes -= end - start;
        } else {
            for (std::uint32_t k = i; k < j; ++k) {
                ListedHeader *h = blocks[k];
                std::uint32_t length = cached_length(h);
                link_listed(heap, h);
                if (!give_back(heap, e, h, length)) {
                    CacheBin &bin = e->bins[cache_class_of(length)];
                    cache_set_link(h, bin.head);
                    bin.head = h;
                    ++bin.count;
                }
            }
        }
        i = j;
    }
}

// Under the heap's lock, the entry held: every block and cell of the entry
// back.  Cells go first: they are counted with the pools' present shape.
// Returns the first damaged block found (it and the blocks after it stay in
// their bin), or null.
ListedHeader *empty_entry(HeapRecord *heap, CacheEntry *e) {
    constexpr std::uint32_t kBatch = 256;
    ListedHeader *damaged = nullptr;
    for (std::uint32_t cls = 0; cls < kCacheCellClasses; ++cls)
        if (e->cells[cls].head != nullptr) trim_cells(heap, e, cls, 0);
    ListedHeader *batch[kBatch];
    std::uint32_t n = 0;
    for (std::uint32_t cls = 0; cls < kCacheClasses; ++cls) {
        CacheBin &bin = e->bins[cls];
        std::uint32_t length = (cls + 2) * 16;
        while (bin.head != nullptr) {
            ListedHeader *h = bin.head;
            if (bin.count == 0 || !cached_sound(heap, h, length)) {
                if (damaged == nullptr) damaged = h;
                break;
            }
            bin.head = cache_link_of(h);
            --bin.count;
            batch[n++] = h;
            if (n == kBatch) {
                give_back_runs(heap, e, batch, n);
                n = 0;
            }
        }
    }
    give_back_runs(heap, e, batch, n);
    refresh_entry(heap, e);
    return damaged;
}

// Under the heap's lock: the calling thread's entry for the heap, made
// (with the thread's directory) when there is none; null when the thread
// caches as many heaps as it may, or there is no memory.
// The calling thread's directory, made when it has none; null when there
// is no memory.
CacheDirectory *own_directory() {
    plat_tib *tib = current_tib();
    auto *d = static_cast<CacheDirectory *>(tib->heap_word);
    if (d != nullptr) return d;
    void *memory = nullptr;
    if (DosAllocMem(&memory, kCacheDirectoryBytes, PLAT_PAG_COMMIT | PLAT_PAG_READ | PLAT_PAG_WRITE) != 0) return nullptr;
    d = static_cast<CacheDirectory *>(memory);
    if (DosPlatWatchThreadEnd(&cache_thread_end, d) != 0) {
        DosFreeMem(memory);
        return nullptr;
    }
    {
        ListHold hold;
        d->next = g_directories;
        d->prev = nullptr;
        if (g_directories != nullptr) g_directories->prev = d;
        g_directories = d;
    }
    tib->heap_word = d;
    return d;
}

CacheEntry *own_entry(HeapRecord *heap) {
    if (!g_directory_list_lock_made || !heap_caches_on) return nullptr;
    CacheDirectory *d = own_directory();
    if (d == nullptr) return nullptr;
    if (CacheEntry *e = entry_for(d, heap)) return e;
    for (CacheEntry &e : d->entries) {
        if (__atomic_load_n(&e.heap, __ATOMIC_ACQUIRE) != nullptr) continue;
        // An unused entry is nobody's to observe: it is set up, named, and
        // only then opened to its owner.
        e.busy = 0;
        e.paused = 1;
        e.bytes = e.allocs = e.frees = 0;
        e.cell_allocs = e.cell_frees = e.cell_bytes = 0;
        for (CacheBin &bin : e.bins) bin = CacheBin{nullptr, 0};
        for (CellBin &bin : e.cells) bin = CellBin{nullptr, 0};
        refresh_entry(heap, &e);
        __atomic_store_n(&e.heap, heap, __ATOMIC_RELEASE);
        __atomic_store_n(&e.paused, 0u, __ATOMIC_RELEASE);
        return &e;
    }
    return nullptr;
}

// The observers' wait for an owner that is inside its entry: its work there
// is short and waits for nothing.
void wait_until_idle(const CacheEntry &e) {
    for (unsigned tries = 0; __atomic_load_n(&e.busy, __ATOMIC_ACQUIRE) != 0; ++tries) {
        if (tries < 64)
            asm volatile("pause");
        else
            DosSleep(0);
    }
}

// Calls `visit` for every thread's entry for the heap, with the directory
// list lock held and each entry paused and its owner out of it.  An entry
// that was paused before stays paused; the others are resumed afterwards
// unless `keep_paused`.
template <typename Visit> void for_each_entry_of(const HeapRecord *heap, bool keep_paused, Visit visit) {
    ListHold hold;
    bool any = false, others = false;
    CacheDirectory *mine = my_directory();
    for (CacheDirectory *d = g_directories; d != nullptr; d = d->next)
        for (CacheEntry &e : d->entries)
            if (__atomic_load_n(&e.heap, __ATOMIC_ACQUIRE) == heap) {
                // Bit 1 remembers a pause that was there before.
                std::uint32_t before = e.paused;
                __atomic_store_n(&e.paused, before != 0 ? 3u : 1u, __ATOMIC_RELAXED);
                any = true;
                others = others || d != mine;
            }
    if (!any) return;
    // Every owner now sees the pause or is seen busy (the calling thread's
    // own entries are not busy: it is here).
    if (others) {
        if (cache_owner_fences || DosPlatSerializeThreads() != 0) __atomic_thread_fence(__ATOMIC_SEQ_CST);
    }
    for (CacheDirectory *d = g_directories; d != nullptr; d = d->next)
        for (CacheEntry &e : d->entries) {
            if (__atomic_load_n(&e.heap, __ATOMIC_ACQUIRE) != heap) continue;
            wait_until_idle(e);
            visit(e);
            if (__atomic_load_n(&e.heap, __ATOMIC_RELAXED) == heap)
                __atomic_store_n(&e.paused, e.paused == 3 ? 1u : (keep_paused ? 1u : 0u), __ATOMIC_RELEASE);
        }
}

// An entry no longer names a heap; its bins are forgotten.  It stays
// paused until its owner names another heap with it (see entry_enter).
void clear_entry(CacheEntry &e) {
    for (CacheBin &bin : e.bins) bin = CacheBin{nullptr, 0};
    for (CellBin &bin : e.cells) bin = CellBin{nullptr, 0};
    e.bytes = e.allocs = e.frees = 0;
    e.cell_allocs = e.cell_frees = e.cell_bytes = 0;
    __atomic_store_n(&e.paused, 1u, __ATOMIC_RELAXED);
    __atomic_store_n(&e.heap, nullptr, __ATOMIC_RELEASE);
}

}  // namespace

bool cache_setup() {
    if (!g_directory_list_lock_made) {
        if (_SemCreate(&g_directory_list_lock, 1) != kSemOk) return false;
        g_directory_list_lock_made = true;
    }
    // Decided while the process has one thread.
    cache_owner_fences = DosPlatSerializeThreads() != 0;
    return true;
}

void cache_prepare(const HeapRecord *heap) {
    // (A heap's kind does not change once it is made.)
    if (g_directory_list_lock_made && heap_caches_on && heap_cacheable(heap)) own_directory();
}

void *cache_refill_take(HeapRecord *heap, std::uint32_t n) {
    if (n - 1 >= kCacheMaxRequest || !heap_cacheable(heap)) return nullptr;
    std::uint32_t length = listed_length(n);
    CacheEntry *e = own_entry(heap);
    if (e == nullptr || !entry_enter(e)) return nullptr;
    CacheBin &bin = e->bins[cache_class_of(length)];
    refresh_entry(heap, e);
    if (bin.head == nullptr) {
        std::uint32_t count = kCacheRefillBytes / length;
        if (count > kCacheRefillBlocks) count = kCacheRefillBlocks;
        if (e->bytes + count * length > kCacheEntryBytes) count = 1;
        // The first free block that holds one block gives as many as it
        // holds, up to the count: small free blocks are used up before the
        // heap's untouched memory.
        if (heap->root.size >= length) {
            std::uint32_t taken = 0;
            char *run = tree_take_first_run(heap, length, count * length, &taken);
            count = taken / length;
            heap->large_bytes += taken;
            e->bytes += taken;
            for (std::uint32_t i = count; i-- > 0;) {
                auto *h = reinterpret_cast<ListedHeader *>(run + i * length);
                h->size = kCachedMark | length;
                h->heap = heap;
                link_listed(heap, h);
                cache_set_link(h, bin.head);
                bin.head = h;
                ++bin.count;
            }
        }
    }
    void *result = bin_pop(e, heap, n);
    entry_leave(e);
    return result;
}

void cache_trim(HeapRecord *heap, CacheEntry *e, std::uint32_t cls) {
    LockGuard heap_guard(heap_lock_of(heap), FatalSite::kFreeRequest, FatalSite::kFreeRelease);
    if (heap->head_magic != kHeapMagic || !entry_enter(e)) return;
    refresh_entry(heap, e);
    trim_bin(heap, e, cls, e->bins[cls].count / 2);
    // Over the entry's bound: the other bins give half their blocks back
    // too, the fullest first, until it is under.
    while (e->bytes > kCacheEntryBytes) {
        std::uint32_t fullest = 0, fullest_bytes = 0;
        for (std::uint32_t c = 0; c < kCacheClasses; ++c) {
            std::uint32_t bytes = e->bins[c].count * (c + 2) * 16;
            if (bytes > fullest_bytes) {
                fullest = c;
                fullest_bytes = bytes;
            }
        }
        if (fullest_bytes == 0) break;
        std::uint32_t keep = e->bins[fullest].count / 2;
        if (trim_bin(heap, e, fullest, keep) != nullptr) break;
    }
    entry_leave(e);
}

void *cache_realloc(const plat_tib *tib, void *block, std::uint32_t n) {
    if (n - 1 >= kCacheMaxRequest) return nullptr;
    HeapRecord *heap;
    std::uint32_t size;
    CacheEntry *e = entry_of_block(tib, block, &heap, &size);
    if (e == nullptr || in_entry_pools(e, n) || !entry_enter(e)) return nullptr;
    auto *words = static_cast<std::uint32_t *>(block);
    if (!header_in_use(e, words, size)) {
        entry_leave(e);
        return nullptr;
    }
    std::uint32_t kept = n < size ? n : size;
    if (listed_length(n) == listed_length(size)) {
        words[-2] = n;
        entry_leave(e);
        return block;
    }
    if (void *result = bin_pop(e, heap, n)) {
        memcpy(result, block, kept);
        std::uint32_t cls = bin_push(e, words, size);
        entry_leave(e);
        if (bins_over(e, cls)) cache_trim(heap, e, cls);
        return result;
    }
    entry_leave(e);
    // The bin was empty: the new block comes the locked way (which refills
    // the bin), the old one goes into its bin.
    void *result = umalloc_locked(heap, n);
    if (result == nullptr) return nullptr;
    memcpy(result, block, kept);
    if (!cache_put(tib, block)) ufree_locked(block);
    return result;
}

void *cache_refill_cells(HeapRecord *heap, std::uint32_t n) {
    if (!heap_cacheable(heap) || heap->class_table == nullptr || n > kSmallCellLimit) return nullptr;
    std::uint32_t a = heap->pool_align;
    std::uint32_t size = (n + a - 1) & ~(a - 1);
    std::uint32_t cls = (size - heap->pool_base) >> heap->pool_shift;
    if (cls >= kCacheCellClasses || size < kCacheMinCell) return nullptr;
    CacheEntry *e = own_entry(heap);
    if (e == nullptr || !entry_enter(e)) return nullptr;
    refresh_entry(heap, e);
    CellBin &bin = e->cells[cls];
    if (bin.head == nullptr) {
        std::uint32_t count = kCacheRefillBytes / size;
        if (count > kCacheRefillBlocks) count = kCacheRefillBlocks;
        if (e->bytes + count * size > kCacheEntryBytes) count = 1;
        for (std::uint32_t i = 0; i < count; ++i) {
            void *cell = pool_pop(heap, n);
            if (cell == nullptr) cell = pool_take(heap, n);
            if (cell == nullptr) break;
            // A cached cell is free memory to every observer.
            --heap->pool_allocs;
            heap->pool_bytes -= size;
            static_cast<std::uint32_t *>(cell)[1] = cell_mark(cell);
            set_cell_link(cell, bin.head);
            bin.head = cell;
            ++bin.count;
            e->bytes += size;
        }
    }
    void *result = cell_pop(e, heap, n);
    entry_leave(e);
    return result;
}

void cache_trim_cells(HeapRecord *heap, CacheEntry *e, std::uint32_t cls) {
    LockGuard heap_guard(heap_lock_of(heap), FatalSite::kFreePoolRequest, FatalSite::kFreePoolRelease);
    if (heap->head_magic != kHeapMagic || !entry_enter(e)) return;
    // (Cells go back with the pools' shape the entry knows, which is the
    // heap's: the pools are not reshaped while cells are cached.)
    trim_cells(heap, e, cls, e->cells[cls].count / 2);
    refresh_entry(heap, e);
    entry_leave(e);
}

void *cache_reclaim(HeapRecord *heap, bool pause) {
    if (!g_directory_list_lock_made || !heap_cacheable(heap)) return nullptr;
    void *damaged = nullptr;
    for_each_entry_of(heap, pause, [&](CacheEntry &e) {
        ListedHeader *bad = empty_entry(heap, &e);
        if (bad != nullptr && damaged == nullptr) damaged = bad + 1;
    });
    return damaged;
}

void cache_reclaim_own(HeapRecord *heap) {
    CacheDirectory *d = my_directory();
    if (d == nullptr || !heap_cacheable(heap)) return;
    CacheEntry *e = entry_for(d, heap);
    if (e == nullptr || !entry_enter(e)) return;
    empty_entry(heap, e);
    entry_leave(e);
}

void cache_resume(HeapRecord *heap) {
    if (!g_directory_list_lock_made || !heap_cacheable(heap)) return;
    ListHold hold;
    for (CacheDirectory *d = g_directories; d != nullptr; d = d->next)
        for (CacheEntry &e : d->entries)
            if (__atomic_load_n(&e.heap, __ATOMIC_ACQUIRE) == heap) __atomic_store_n(&e.paused, 0u, __ATOMIC_RELEASE);
}

void cache_forget(HeapRecord *heap) {
    if (!g_directory_list_lock_made || !heap_cacheable(heap)) return;
    LockGuard guard(heap_lock_of(heap), FatalSite::kTraverseHeapRequest, FatalSite::kTraverseHeapRelease);
    for_each_entry_of(heap, true, [heap](CacheEntry &e) {
        empty_entry(heap, &e);
        clear_entry(e);
    });
}

void cache_drop(const HeapRecord *heap) {
    if (!g_directory_list_lock_made) return;
    for_each_entry_of(heap, true, [](CacheEntry &e) { clear_entry(e); });
}

// The end of a thread that made a directory: its blocks go back to their
// heaps and the directory goes.
void cache_thread_end(void *arg) {
    auto *d = static_cast<CacheDirectory *>(arg);
    DeferralScope deferral;
    plat_tib *tib = current_tib();
    if (tib->heap_word == d) tib->heap_word = nullptr;
    for (CacheEntry &e : d->entries) {
        HeapRecord *heap = __atomic_load_n(&e.heap, __ATOMIC_ACQUIRE);
        if (heap == nullptr || !heap_is_live(heap)) continue;
        LockGuard guard(heap_lock_of(heap), FatalSite::kFreeRequest, FatalSite::kFreeRelease);
        if (heap->head_magic != kHeapMagic || !entry_enter(&e)) continue;
        empty_entry(heap, &e);
        entry_leave(&e);
    }
    {
        ListHold hold;
        // (The entries are emptied: from here no observer needs them.)
        for (CacheEntry &e : d->entries) {
            wait_until_idle(e);
            __atomic_store_n(&e.heap, nullptr, __ATOMIC_RELEASE);
        }
        if (d->prev == nullptr)
            g_directories = d->next;
        else
            d->prev->next = d->next;
        if (d->next != nullptr) d->next->prev = d->prev;
    }
    DosFreeMem(d);
}

}  // namespace vrx
