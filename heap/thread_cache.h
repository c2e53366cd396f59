// Per-thread caches of large blocks in front of the free tree.
//
// A thread keeps, for up to kCacheEntries regular heaps, bins of free
// listed blocks of exact lengths 32 to 1024 bytes.  A cached block stays on
// its heap's allocated list with its size word marked (kCachedMark and its
// length), and links the next block of its bin in its first data word,
// mixed with a key tied to its address.  Requests and frees are served from
// the bins without the heap's lock; the lock is taken to refill a bin from
// the tree, to give a bin's surplus back, and by every observer of the heap
// (check, walk, statistics, _uheapmin, _udestroy, _uclose), which first
// takes every thread's cached blocks of the heap back into the tree and
// keeps the caches of the heap paused until it lets the heap's lock go.
//
// Lock order: the heap's lock, then the directory list lock, then an
// entry's lock.  An entry's own thread takes only the entry's lock without
// the heap's, and never waits for it: a busy entry sends it the locked way.
#ifndef VRX_HEAP_THREAD_CACHE_H
#define VRX_HEAP_THREAD_CACHE_H

#include <cstdint>

#include "heap/heap_internal.h"

namespace vrx {

inline constexpr std::uint32_t kCachedMark = 0x80000000u;
inline constexpr std::uint32_t kCacheMinLength = 32;
inline constexpr std::uint32_t kCacheMaxLength = 1024;
inline constexpr std::uint32_t kCacheClasses = (kCacheMaxLength - kCacheMinLength) / 16 + 1;
inline constexpr std::uint32_t kCacheBinBlocks = 32;     // blocks a bin holds at most
inline constexpr std::uint32_t kCacheBinBytes = 8192;    // and bytes
inline constexpr std::uint32_t kCacheEntryBytes = 65536; // bytes an entry holds at most
inline constexpr std::uint32_t kCacheRefillBytes = 4096; // taken from the tree at once, at most
inline constexpr std::uint32_t kCacheRefillBlocks = 8;
inline constexpr unsigned kCacheEntries = 4;
inline constexpr std::uint32_t kCacheLinkKey = 0xCAC4EB1Du;
static_assert(kCacheClasses == 63);
static_assert(kCacheRefillBytes / kCacheMaxLength >= 1);  // a refill of the longest class takes a block at least
static_assert(listed_length(kCacheMaxLength - 16) == kCacheMaxLength && listed_length(1) == kCacheMinLength);

struct CacheBin {
    ListedHeader *head;
    std::uint32_t count;
};

struct CacheEntry {
    HeapRecord *heap;      // null while the entry is unused
    std::uint32_t lock;    // 1 while held
    std::uint32_t paused;  // an observer holds the heap: no block enters
    std::uint32_t bytes;   // cached
    std::uint32_t allocs;  // served from the bins, not yet counted in the record
    std::uint32_t frees;   // taken into the bins, not yet counted in the record
    CacheBin bins[kCacheClasses];
};

struct CacheDirectory {
    CacheDirectory *next;
    CacheDirectory *prev;
    CacheEntry entries[kCacheEntries];
};
static_assert(sizeof(CacheDirectory) <= kPageSize);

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

// A block for a request of n bytes from the calling thread's bin, without
// the heap's lock; null sends the caller the locked way.  The caller holds
// a deferral scope.
VRX_HEAP_LOCAL void *cache_take(HeapRecord *heap, std::uint32_t n);
// Under the heap's lock: refills the calling thread's bin for n bytes from
// the tree (making its directory and entry first) and serves from it; null
// sends the caller to large_alloc.
VRX_HEAP_LOCAL void *cache_refill_take(HeapRecord *heap, std::uint32_t n);
// Takes a block being freed into the calling thread's bin, without the
// heap's lock, when it is a listed block of a heap the thread caches and
// is in use; false sends the caller the locked way (which decides as it
// always did).  The caller holds a deferral scope.
VRX_HEAP_LOCAL bool cache_put(void *block);

// Under the heap's lock: takes every thread's cached blocks of the heap back
// into the tree and folds the entries' counts into the record; with
// `pause`, the entries stay paused until cache_resume.  Returns the first
// cached block found damaged (left where it is), or null.
void *cache_reclaim(HeapRecord *heap, bool pause);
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

// Set once any heap has had pools: frees then look for a block's tile
// before the caches, since the word before a pool cell is any data.
extern bool pools_seen VRX_HEAP_LOCAL;

}  // namespace vrx

#endif
