// Per-thread caches of large blocks (see thread_cache.h).
#include "heap/thread_cache.h"

#include <vrxplat/vrxplat.h>

#include "runtime/deferral.h"

namespace vrx {

bool pools_seen = false;
bool heap_caches_on = true;

void cache_thread_end(void *arg);

namespace {

std::uint32_t *g_directory_word;  // thread-local: the thread's CacheDirectory
RuntimeLock g_directory_list_lock;
bool g_directory_list_lock_made;
CacheDirectory *g_directories;

inline std::uint32_t class_of(std::uint32_t length) { return (length >> 4) - 2; }

inline ListedHeader *decode_link(const ListedHeader *h) {
    std::uint32_t word = *reinterpret_cast<const std::uint32_t *>(h + 1);
    return reinterpret_cast<ListedHeader *>(word ^ addr_of(h) ^ kCacheLinkKey);
}
inline void set_link(ListedHeader *h, const ListedHeader *next) {
    *reinterpret_cast<std::uint32_t *>(h + 1) = addr_of(next) ^ addr_of(h) ^ kCacheLinkKey;
}

inline CacheDirectory *my_directory() {
    std::uint32_t *word = DosPlatThreadLocalWords(g_directory_word);
    return word == nullptr ? nullptr : reinterpret_cast<CacheDirectory *>(*word);
}

inline CacheEntry *entry_for(CacheDirectory *d, const HeapRecord *heap) {
    for (CacheEntry &e : d->entries)
        if (__atomic_load_n(&e.heap, __ATOMIC_RELAXED) == heap) return &e;
    return nullptr;
}

// The entry's own thread: never waits.
inline bool entry_try_lock(CacheEntry *e) {
    if (sem_private_bus_locked) return __atomic_exchange_n(&e->lock, 1u, __ATOMIC_ACQUIRE) == 0;
    if (e->lock != 0) return false;
    e->lock = 1;
    __atomic_signal_fence(__ATOMIC_SEQ_CST);
    return true;
}
inline void entry_unlock(CacheEntry *e) { __atomic_store_n(&e->lock, 0u, __ATOMIC_RELEASE); }
// Anybody else (or the owner under the heap's lock): the holder's work is
// short and waits for nothing.
void entry_lock_wait(CacheEntry *e) {
    for (unsigned tries = 0; !entry_try_lock(e); ++tries) {
        if (tries < 64)
            asm volatile("pause");
        else
            DosSleep(0);
    }
}

class ListHold {
public:
    ListHold() : guard_(&g_directory_list_lock, FatalSite::kTraverseRequest, FatalSite::kTraverseRelease) {}

private:
    LockGuard guard_;
};

// Under the heap's lock: the counts of an entry go into the record.
void fold_counts(HeapRecord *heap, CacheEntry *e) {
    heap->large_allocs += e->allocs;
    heap->large_frees += e->frees;
    e->allocs = 0;
    e->frees = 0;
}

// Under the heap's lock and the entry's: a cached block goes back to the
// tree.  False when it is not sound (it stays where it is).
bool give_back(HeapRecord *heap, CacheEntry *e, ListedHeader *h, std::uint32_t length) {
    ListedHeader saved = *h;
    if (!tree_insert(heap, h, length)) return false;
    if (saved.prev == nullptr)
        heap->alloc_list = saved.next;
    else
        saved.prev->next = saved.next;
    if (saved.next != nullptr) saved.next->prev = saved.prev;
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

// Under the heap's lock and the entry's: a bin keeps its first `keep`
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
        h = decode_link(h);
    }
    std::uint32_t left = bin.count - kept;
    while (h != nullptr) {
        ListedHeader *next = nullptr;
        bool sound = left != 0 && cached_sound(heap, h, length);
        if (sound) next = decode_link(h);
        if (!sound || !give_back(heap, e, h, length)) {
            if (cut == nullptr)
                bin.head = h;
            else
                set_link(cut, h);
            bin.count = kept + left;
            return h;
        }
        h = next;
        --left;
    }
    if (cut == nullptr)
        bin.head = nullptr;
    else
        set_link(cut, nullptr);
    bin.count = kept;
    return nullptr;
}

// Under the heap's lock and the entry's: every block of the entry back.
ListedHeader *empty_entry(HeapRecord *heap, CacheEntry *e) {
    ListedHeader *damaged = nullptr;
    for (std::uint32_t cls = 0; cls < kCacheClasses; ++cls) {
        if (e->bins[cls].head == nullptr) continue;
        ListedHeader *bad = trim_bin(heap, e, cls, 0);
        if (damaged == nullptr) damaged = bad;
    }
    fold_counts(heap, e);
    return damaged;
}

// Under the heap's lock: the calling thread's entry for the heap, made
// (with the thread's directory) when there is none; null when the thread
// caches as many heaps as it may, or there is no memory.
CacheEntry *own_entry(HeapRecord *heap) {
    if (g_directory_word == nullptr || !heap_caches_on) return nullptr;
    std::uint32_t *word = DosPlatThreadLocalWords(g_directory_word);
    if (word == nullptr) return nullptr;
    auto *d = reinterpret_cast<CacheDirectory *>(*word);
    if (d == nullptr) {
        void *memory = nullptr;
        if (DosAllocMem(&memory, kPageSize, PLAT_PAG_COMMIT | PLAT_PAG_READ | PLAT_PAG_WRITE) != 0) return nullptr;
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
        *word = addr_of(d);
    }
    if (CacheEntry *e = entry_for(d, heap)) return e;
    for (CacheEntry &e : d->entries) {
        if (e.heap != nullptr) continue;
        entry_lock_wait(&e);
        e.paused = 0;
        __atomic_store_n(&e.heap, heap, __ATOMIC_RELEASE);
        entry_unlock(&e);
        return &e;
    }
    return nullptr;
}

inline void *serve(const HeapRecord *heap, CacheEntry *e, CacheBin &bin, std::uint32_t n, std::uint32_t length) {
    ListedHeader *h = bin.head;
    std::uint32_t at = addr_of(h);
    // A link that a write into a freed block changed names no cached block:
    // the bin's blocks are given up (the check reports them) and the request
    // goes the locked way.
    if ((at & 15) != 0 || at < heap->lowest - 24 || at + length < at || at + length > heap->highest_end ||
        h->size != (kCachedMark | length) || h->heap != heap) {
        bin = CacheBin{nullptr, 0};
        return nullptr;
    }
    bin.head = decode_link(h);
    --bin.count;
    e->bytes -= length;
    ++e->allocs;
    h->size = n;
    *reinterpret_cast<char *>(h + 1) = kDirtyMarker;
    return h + 1;
}

}  // namespace

bool cache_setup() {
    if (g_directory_word == nullptr && DosAllocThreadLocalMemory(1, &g_directory_word) != 0) return false;
    if (!g_directory_list_lock_made) {
        if (_SemCreate(&g_directory_list_lock, 1) != kSemOk) return false;
        g_directory_list_lock_made = true;
    }
    return true;
}

void *cache_take(HeapRecord *heap, std::uint32_t n) {
    CacheDirectory *d = my_directory();
    if (d == nullptr || heap == nullptr) return nullptr;
    std::uint32_t length = listed_length(n);
    if (length > kCacheMaxLength || n == 0) return nullptr;
    CacheEntry *e = entry_for(d, heap);
    if (e == nullptr || !entry_try_lock(e)) return nullptr;
    void *result = nullptr;
    CacheBin &bin = e->bins[class_of(length)];
    if (e->heap == heap && e->paused == 0 && bin.head != nullptr && heap->head_magic == kHeapMagic &&
        !in_pool_range(heap, n))
        result = serve(heap, e, bin, n, length);
    entry_unlock(e);
    return result;
}

void *cache_refill_take(HeapRecord *heap, std::uint32_t n) {
    std::uint32_t length = listed_length(n);
    if (length > kCacheMaxLength || !heap_cacheable(heap)) return nullptr;
    CacheEntry *e = own_entry(heap);
    if (e == nullptr) return nullptr;
    entry_lock_wait(e);
    void *result = nullptr;
    CacheBin &bin = e->bins[class_of(length)];
    if (e->heap == heap && e->paused == 0) {
        fold_counts(heap, e);
        if (bin.head == nullptr) {
            std::uint32_t count = kCacheRefillBytes / length;
            if (count > kCacheRefillBlocks) count = kCacheRefillBlocks;
            if (e->bytes + count * length > kCacheEntryBytes) count = 1;
            if (heap->root.size < count * length) count = heap->root.size / length;
            if (count > 1) {
                char *run = tree_take_first_fit(heap, count * length, false);
                heap->large_bytes += count * length;
                e->bytes += count * length;
                auto *head = static_cast<ListedHeader *>(heap->alloc_list);
                for (std::uint32_t i = count; i-- > 0;) {
                    auto *h = reinterpret_cast<ListedHeader *>(run + i * length);
                    h->prev = nullptr;
                    h->next = head;
                    h->size = kCachedMark | length;
                    h->heap = heap;
                    if (head != nullptr) head->prev = h;
                    head = h;
                    set_link(h, bin.head);
                    bin.head = h;
                    ++bin.count;
                }
                heap->alloc_list = head;
            }
        }
        if (bin.head != nullptr) result = serve(heap, e, bin, n, length);
    }
    entry_unlock(e);
    return result;
}

bool cache_put(void *block) {
    std::uint32_t at = addr_of(block);
    if ((at & 15) != 0 || at < 32) return false;
    CacheDirectory *d = my_directory();
    if (d == nullptr) return false;
    // The header is read as the locked free reads it; only the neighbours,
    // which may go back to the system meanwhile, are read guarded.
    auto *words = static_cast<std::uint32_t *>(block);
    std::uint32_t owner = __atomic_load_n(&words[-1], __ATOMIC_RELAXED);
    if (owner == 0) return false;
    auto *heap = reinterpret_cast<HeapRecord *>(owner);
    CacheEntry *e = entry_for(d, heap);
    if (e == nullptr || !entry_try_lock(e)) return false;
    if (e->heap == heap && e->paused == 0 && heap->head_magic == kHeapMagic) {
        std::uint32_t size = __atomic_load_n(&words[-2], __ATOMIC_RELAXED);
        std::uint32_t prev = __atomic_load_n(&words[-4], __ATOMIC_RELAXED);
        std::uint32_t next = __atomic_load_n(&words[-3], __ATOMIC_RELAXED);
        GuardedReads guarded;
        std::uint32_t length = listed_length(size);
        std::uint32_t start = at - 16;
        std::uint32_t lowest = __atomic_load_n(&heap->lowest, __ATOMIC_RELAXED);
        std::uint32_t highest = __atomic_load_n(&heap->highest_end, __ATOMIC_RELAXED);
        bool sound = (size & kCachedMark) == 0 && length <= kCacheMaxLength && length >= size &&
                     start >= lowest - 24 && start + length <= highest;
        // The neighbours on the allocated list must name the header back.
        // Another thread may change them under the heap's lock meanwhile:
        // a mismatch is no answer, only a reason to go the locked way.
        auto link_names = [&](std::uint32_t other, int field) {
            if ((other & 15) != 0 || other < lowest - 24 || other >= highest) return false;
            std::uint32_t seen = 0;
            return guarded.read(reinterpret_cast<const std::uint32_t *>(other) + field, &seen) && seen == start;
        };
        if (sound) {
            if (prev == 0)
                sound = addr_of(__atomic_load_n(&heap->alloc_list, __ATOMIC_RELAXED)) == start;
            else
                sound = link_names(prev, 1);
        }
        if (sound && next != 0) sound = link_names(next, 0);
        // The size word settles a race with another free of the block.
        if (sound && claim_size_word(&words[-2], size, kCachedMark | length)) {
            std::uint32_t cls = class_of(length);
            CacheBin &bin = e->bins[cls];
            auto *h = reinterpret_cast<ListedHeader *>(start);
            set_link(h, bin.head);
            bin.head = h;
            ++bin.count;
            e->bytes += length;
            ++e->frees;
            bool over = bin.count > kCacheBinBlocks || bin.count * length > kCacheBinBytes ||
                        e->bytes > kCacheEntryBytes;
            entry_unlock(e);
            if (over) {
                LockGuard heap_guard(heap_lock_of(heap), FatalSite::kFreeRequest, FatalSite::kFreeRelease);
                entry_lock_wait(e);
                if (e->heap == heap && heap->head_magic == kHeapMagic) {
                    fold_counts(heap, e);
                    trim_bin(heap, e, cls, e->bins[cls].count / 2);
                    if (e->bytes > kCacheEntryBytes) empty_entry(heap, e);
                }
                entry_unlock(e);
            }
            return true;
        }
    }
    entry_unlock(e);
    return false;
}

namespace {

// Calls `visit` for every thread's entry for the heap, with the directory
// list lock and the entry's lock held.
template <typename Visit> void for_each_entry_of(const HeapRecord *heap, Visit visit) {
    ListHold hold;
    for (CacheDirectory *d = g_directories; d != nullptr; d = d->next) {
        for (CacheEntry &e : d->entries) {
            if (__atomic_load_n(&e.heap, __ATOMIC_ACQUIRE) != heap) continue;
            entry_lock_wait(&e);
            if (e.heap == heap) visit(e);
            entry_unlock(&e);
        }
    }
}

// An entry no longer names a heap; its bins are forgotten.
void clear_entry(CacheEntry &e) {
    for (CacheBin &bin : e.bins) bin = CacheBin{nullptr, 0};
    e.bytes = e.allocs = e.frees = 0;
    e.paused = 0;
    __atomic_store_n(&e.heap, nullptr, __ATOMIC_RELEASE);
}

}  // namespace

void *cache_reclaim(HeapRecord *heap, bool pause) {
    if (!g_directory_list_lock_made || !heap_cacheable(heap)) return nullptr;
    void *damaged = nullptr;
    for_each_entry_of(heap, [&](CacheEntry &e) {
        ListedHeader *bad = empty_entry(heap, &e);
        if (bad != nullptr && damaged == nullptr) damaged = bad + 1;
        if (pause) e.paused = 1;
    });
    return damaged;
}

void cache_resume(HeapRecord *heap) {
    if (!g_directory_list_lock_made || !heap_cacheable(heap)) return;
    for_each_entry_of(heap, [](CacheEntry &e) { e.paused = 0; });
}

void cache_forget(HeapRecord *heap) {
    if (!g_directory_list_lock_made || !heap_cacheable(heap)) return;
    LockGuard guard(heap_lock_of(heap), FatalSite::kTraverseHeapRequest, FatalSite::kTraverseHeapRelease);
    for_each_entry_of(heap, [heap](CacheEntry &e) {
        empty_entry(heap, &e);
        clear_entry(e);
    });
}

void cache_drop(const HeapRecord *heap) {
    if (!g_directory_list_lock_made) return;
    for_each_entry_of(heap, [](CacheEntry &e) { clear_entry(e); });
}

// The end of a thread that made a directory: its blocks go back to their
// heaps and the directory goes.
void cache_thread_end(void *arg) {
    auto *d = static_cast<CacheDirectory *>(arg);
    DeferralScope deferral;
    if (std::uint32_t *word = DosPlatThreadLocalWords(g_directory_word))
        if (*word == addr_of(d)) *word = 0;
    for (CacheEntry &e : d->entries) {
        HeapRecord *heap = __atomic_load_n(&e.heap, __ATOMIC_ACQUIRE);
        if (heap == nullptr || !heap_is_live(heap)) continue;
        LockGuard guard(heap_lock_of(heap), FatalSite::kFreeRequest, FatalSite::kFreeRelease);
        entry_lock_wait(&e);
        if (e.heap == heap && heap->head_magic == kHeapMagic) empty_entry(heap, &e);
        entry_unlock(&e);
    }
    {
        ListHold hold;
        // (The entries are emptied: from here no observer needs them.)
        for (CacheEntry &e : d->entries) {
            entry_lock_wait(&e);
            __atomic_store_n(&e.heap, nullptr, __ATOMIC_RELEASE);
            entry_unlock(&e);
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
