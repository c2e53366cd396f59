// The per-thread caches in front of the free tree: observers see cached
// blocks as free, a second free of a cached block changes nothing, a thread
// that ends gives its cached blocks back, _uheapmin returns memory after a
// burst, and blocks allocated on one thread and freed on another keep their
// contents and the heap's balance.
#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <cstring>
#include <set>
#include <vector>

#include <vrxplat/vrxplat.h>

#include "heap/thread_cache.h"
#include "heap_fixture.h"
#include "test_runtime.h"

namespace {

using heap_test::accounts_balance;
using namespace vrx;

// Blocks of the heap's allocated list that sit in a cache, read straight
// from the list (no observer runs, so nothing is taken back).
std::uint32_t cached_on_list(const HeapRecord *heap) {
    std::uint32_t n = 0;
    for (auto *h = static_cast<const ListedHeader *>(heap->alloc_list); h != nullptr; h = h->next)
        if ((h->size & kCachedMark) != 0) ++n;
    return n;
}

class CachedHeap : public heap_test::UserHeap {
protected:
    void SetUp() override {
        UserHeap::SetUp();
        heap_caches_on = true;
        log_.unit = 65536;
        ASSERT_NE(make(128 * 1024), nullptr);
    }
    void TearDown() override {
        if (heap_ != nullptr) _udestroy(heap_, 1);
        UserHeap::TearDown();
    }
};

struct WalkSeen {
    std::set<const void *> used;
    std::uint32_t free_bytes = 0;
};
WalkSeen *g_seen;
int record(const void *entry, std::size_t length, int kind, int, const char *, std::size_t) {
    if (kind == kWalkUsed) g_seen->used.insert(entry);
    if (kind == kWalkFree) g_seen->free_bytes += static_cast<std::uint32_t>(length);
    return 0;
}

// The heap sound and balanced, with the bytes in use and the balance of
// allocations and frees it had at `before`; returns the statistics now.
HeapStats expect_back_to(HeapRecord *heap, const HeapStats &before) {
    EXPECT_EQ(_uheapchk(heap), 0);
    EXPECT_TRUE(accounts_balance(heap));
    HeapStats after{};
    EXPECT_EQ(_ustats(heap, &after), 0);
    EXPECT_EQ(after._used, before._used);
    EXPECT_EQ(after._allocations - before._allocations, after._frees - before._frees);
    return after;
}

TEST_F(CachedHeap, ObserversSeeCachedBlocksAsFree) {
    std::vector<void *> blocks;
    for (int i = 0; i < 12; ++i) blocks.push_back(_umalloc(heap_, 100 + (i % 3) * 40));
    for (int i = 0; i < 12; i += 2) _ufree(blocks[i]);
    ASSERT_GT(cached_on_list(heap_), 0u);
    std::uint32_t live_bytes = 0;
    for (int i = 1; i < 12; i += 2) live_bytes += listed_length(static_cast<std::uint32_t>(_msize(blocks[i])));

    HeapStats stats{};
    ASSERT_EQ(_ustats(heap_, &stats), 0);
    EXPECT_EQ(stats._used, live_bytes);
    EXPECT_EQ(stats._allocations - stats._frees, 6u);
    EXPECT_EQ(cached_on_list(heap_), 0u) << "an observer takes the cached blocks back";

    // Cached again, then walked: only the live blocks are used entries, and
    // every other byte is free.
    for (int i = 0; i < 12; i += 2) blocks[i] = _umalloc(heap_, 100);
    for (int i = 0; i < 12; i += 2) _ufree(blocks[i]);
    ASSERT_GT(cached_on_list(heap_), 0u);
    WalkSeen seen;
    g_seen = &seen;
    EXPECT_EQ(_uheap_walk(heap_, record), 0);
    std::set<const void *> live;
    for (int i = 1; i < 12; i += 2) live.insert(blocks[i]);
    EXPECT_EQ(seen.used, live);
    EXPECT_EQ(seen.free_bytes + live_bytes, heap_->total_bytes);
    EXPECT_EQ(_uheapchk(heap_), 0);
    EXPECT_TRUE(accounts_balance(heap_));
}

TEST_F(CachedHeap, SecondFreeOfACachedBlockChangesNothing) {
    void *a = _umalloc(heap_, 200);
    void *b = _umalloc(heap_, 200);
    std::memset(b, 0x5A, 200);
    _ufree(a);
    ASSERT_EQ(cached_on_list(heap_) > 0, true);
    std::uint32_t cached = cached_on_list(heap_);
    _ufree(a);
    EXPECT_EQ(_urealloc(a, 300), nullptr);
    EXPECT_EQ(cached_on_list(heap_), cached);
    // The block is handed out once only.
    std::set<void *> got;
    for (int i = 0; i < 40; ++i) {
        void *p = _umalloc(heap_, 200);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(got.insert(p).second) << "handed out twice: " << p;
    }
    for (int i = 0; i < 200; ++i) ASSERT_EQ(static_cast<unsigned char *>(b)[i], 0x5A);
    EXPECT_EQ(_uheapchk(heap_), 0);
    EXPECT_TRUE(accounts_balance(heap_));
}

// A block whose cached copy went back to the tree (joined with its
// neighbours there) and is then freed again: the free judges the block by
// its header alone, which is tree links or a stale header marked as freed.
TEST_F(CachedHeap, ASecondFreeAfterTheTreeTookTheBlockBackChangesNothing) {
    // The bins give blocks back last freed first: freed upwards, each block
    // joins the one above it (its header becomes stale tree links); freed
    // downwards, each joins the one below (its header stays, marked).
    const int orders[2][3] = {{2, 3, 4}, {4, 3, 2}};
    for (const auto &order : orders) {
        SCOPED_TRACE(order[0] == 2 ? "freed upwards" : "freed downwards");
        void *blocks[8];
        for (void *&p : blocks) p = _umalloc(heap_, 120);
        std::memset(blocks[7], 0x3C, 120);
        for (int i : order) _ufree(blocks[i]);
        ASSERT_EQ(_uheapmin(heap_), 0);  // an observer: the cached blocks go back and join
        ASSERT_EQ(cached_on_list(heap_), 0u);
        HeapStats before{};
        ASSERT_EQ(_ustats(heap_, &before), 0);
        for (int i : order) _ufree(blocks[i]);
        EXPECT_EQ(cached_on_list(heap_), 0u) << "a freed block entered a bin";
        std::set<void *> got;
        std::vector<void *> taken;
        for (int i = 0; i < 40; ++i) {
            void *p = _umalloc(heap_, 120);
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(got.insert(p).second) << "handed out twice: " << p;
            EXPECT_NE(p, blocks[7]);
            taken.push_back(p);
        }
        for (int i = 0; i < 120; ++i) ASSERT_EQ(static_cast<unsigned char *>(blocks[7])[i], 0x3C);
        EXPECT_EQ(_uheapchk(heap_), 0);
        EXPECT_TRUE(accounts_balance(heap_));
        HeapStats after{};
        ASSERT_EQ(_ustats(heap_, &after), 0);
        EXPECT_EQ(after._frees, before._frees);
        for (void *p : taken) _ufree(p);
        for (int i : {0, 1, 5, 6, 7}) _ufree(blocks[i]);
    }
}

// realloc between lengths the bins hold goes through them: contents kept,
// the old block cached, the counts those of an allocation and a free; a
// realloc of a block already freed changes nothing.
TEST_F(CachedHeap, ReallocMovesThroughTheBins) {
    HeapStats before{};
    ASSERT_EQ(_ustats(heap_, &before), 0);
    auto *a = static_cast<unsigned char *>(_umalloc(heap_, 40));
    for (int i = 0; i < 40; ++i) a[i] = static_cast<unsigned char>(i + 1);
    // Grow into an empty bin (the locked way refills it), shrink into a
    // bin that now has blocks, then stay within the length.
    const std::uint32_t sizes[] = {700, 90, 95, 20};
    std::uint32_t kept = 40;
    for (std::uint32_t n : sizes) {
        SCOPED_TRACE(n);
        void *old = a;
        bool same_length = listed_length(n) == listed_length(static_cast<std::uint32_t>(_msize(a)));
        a = static_cast<unsigned char *>(_urealloc(a, n));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(_msize(a), n);
        kept = kept < n ? kept : n;
        for (std::uint32_t i = 0; i < kept; ++i) ASSERT_EQ(a[i], i + 1) << i;
        EXPECT_EQ(a == old, same_length);
        if (a == old) continue;
        EXPECT_NE(reinterpret_cast<ListedHeader *>(old)[-1].size & kCachedMark, 0u) << "the old block is in a bin";
        EXPECT_EQ(_urealloc(old, 64), nullptr) << "a freed block is not resized";
    }
    _ufree(a);
    expect_back_to(heap_, before);
}

TEST_F(CachedHeap, AWriteIntoACachedBlockHandsOutNoWildAddress) {
    void *keep = _umalloc(heap_, 200);
    void *a = _umalloc(heap_, 200);
    void *b = _umalloc(heap_, 200);
    _ufree(a);
    _ufree(b);
    *static_cast<std::uint32_t *>(b) = 0x12345670;  // b's bin link, written after the free
    EXPECT_EQ(_umalloc(heap_, 200), b);
    std::set<void *> got{keep, b};
    for (int i = 0; i < 20; ++i) {
        void *p = _umalloc(heap_, 200);
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(_mheap(p) == heap_ && got.insert(p).second) << p;
        std::memset(p, 1, 200);
    }
    // The block the damaged link hid is reported, not handed out.
    EXPECT_EQ(got.count(a), 0u);
    EXPECT_EQ(_uheapchk(heap_), 2);
}

TEST_F(CachedHeap, HeapminAfterABurstGivesTheMemoryBack) {
    std::uint32_t before = heap_->total_bytes;
    std::vector<void *> blocks;
    for (int i = 0; i < 3000; ++i) blocks.push_back(_umalloc(heap_, 16 + i % 500));
    ASSERT_GT(heap_->total_bytes, before);
    for (void *p : blocks) _ufree(p);
    EXPECT_EQ(_uheapmin(heap_), 0);
    EXPECT_EQ(heap_->total_bytes, before);
    EXPECT_FALSE(log_.released.empty());
    EXPECT_EQ(_uheapchk(heap_), 0);
    EXPECT_TRUE(accounts_balance(heap_));
}

// A thread that fills its caches from the heap and ends: nothing of the
// heap stays cached, and the statistics are those from before it began.
struct Burst {
    HeapRecord *heap;
    bool ok = true;
};
void burst(Burst *b) {
    std::vector<void *> blocks;
    for (int i = 0; i < 400; ++i) {
        void *p = _umalloc(b->heap, 16 + (i * 37) % 900);
        if (p == nullptr) b->ok = false;
        blocks.push_back(p);
    }
    for (void *p : blocks) _ufree(p);
    if (cached_on_list(b->heap) == 0) b->ok = false;  // the test needs full caches
}
void *burst_host_thread(void *arg) {
    burst(static_cast<Burst *>(arg));
    return nullptr;
}
void burst_system_thread(std::uint32_t arg) { burst(reinterpret_cast<Burst *>(arg)); }

TEST_F(CachedHeap, AThreadThatEndsLeavesNothingCached) {
    for (bool host : {true, false}) {
        SCOPED_TRACE(host ? "host thread" : "DosCreateThread");
        HeapStats before{}, after{};
        ASSERT_EQ(_ustats(heap_, &before), 0);
        Burst b{heap_};
        if (host) {
            pthread_t t;
            ASSERT_EQ(pthread_create(&t, nullptr, burst_host_thread, &b), 0);
            pthread_join(t, nullptr);
        } else {
            plat_tid tid = 0;
            ASSERT_EQ(DosCreateThread(&tid, burst_system_thread, reinterpret_cast<std::uint32_t>(&b), 0, 65536), 0u);
            ASSERT_EQ(DosWaitThread(&tid, PLAT_DCWW_WAIT), 0u);
        }
        EXPECT_TRUE(b.ok);
        EXPECT_EQ(cached_on_list(heap_), 0u);
        EXPECT_TRUE(accounts_balance(heap_));
        ASSERT_EQ(_ustats(heap_, &after), 0);
        EXPECT_EQ(after._used, before._used);
        EXPECT_EQ(after._allocations - before._allocations, 400u);
        EXPECT_EQ(after._frees - before._frees, 400u);
    }
}

// Eight threads in pairs: one allocates and fills, the other checks and
// frees, through a small ring each pair shares.
struct Ring {
    static constexpr unsigned kSlots = 64;
    std::atomic<void *> slot[kSlots];
    std::atomic<bool> bad{false};
    unsigned pair;
    HeapRecord *heap = nullptr;  // null: malloc and free on the default heap
};
constexpr int kPerPair = 30000;

std::uint32_t size_of_step(unsigned pair, int i) { return 8 + (pair * 131 + i * 53) % 1200; }

void *producer(void *arg) {
    auto *r = static_cast<Ring *>(arg);
    for (int i = 0; i < kPerPair; ++i) {
        std::uint32_t n = size_of_step(r->pair, i);
        auto *p = static_cast<unsigned char *>(r->heap == nullptr ? vrx::malloc(n) : _umalloc(r->heap, n));
        if (p == nullptr) {
            r->bad = true;
            return nullptr;
        }
        std::memset(p, static_cast<unsigned char>(i), n);
        std::atomic<void *> &s = r->slot[i % Ring::kSlots];
        while (s.load(std::memory_order_acquire) != nullptr) sched_yield();
        s.store(p, std::memory_order_release);
    }
    return nullptr;
}

void *consumer(void *arg) {
    auto *r = static_cast<Ring *>(arg);
    for (int i = 0; i < kPerPair; ++i) {
        std::atomic<void *> &s = r->slot[i % Ring::kSlots];
        void *p;
        while ((p = s.load(std::memory_order_acquire)) == nullptr) {
            if (r->bad) return nullptr;
            sched_yield();
        }
        s.store(nullptr, std::memory_order_release);
        std::uint32_t n = size_of_step(r->pair, i);
        auto *b = static_cast<unsigned char *>(p);
        for (std::uint32_t k = 0; k < n; ++k)
            if (b[k] != static_cast<unsigned char>(i)) {
                r->bad = true;
                break;
            }
        if (r->heap == nullptr)
            vrx::free(p);
        else
            _ufree(p);
    }
    return nullptr;
}

// Four pairs of threads through their rings, on `heap` (null: malloc and
// free); true when every block came back with its contents.
bool run_four_pairs(HeapRecord *heap) {
    Ring rings[4];
    pthread_t threads[8];
    for (unsigned p = 0; p < 4; ++p) {
        rings[p].pair = p;
        rings[p].heap = heap;
        for (auto &s : rings[p].slot) s = nullptr;
        pthread_create(&threads[2 * p], nullptr, producer, &rings[p]);
        pthread_create(&threads[2 * p + 1], nullptr, consumer, &rings[p]);
    }
    for (pthread_t t : threads) pthread_join(t, nullptr);
    bool ok = true;
    for (const Ring &r : rings) ok = ok && !r.bad;
    return ok;
}

TEST(HeapCacheThreads, EightThreadsAllocateHereAndFreeThere) {
    vrx_test::RuntimeUp up;
    HeapRecord *heap = _runtime_heap();
    HeapStats before{};
    ASSERT_EQ(_ustats(heap, &before), 0);
    EXPECT_TRUE(run_four_pairs(nullptr));
    expect_back_to(heap, before);
}

// The same through a user heap with pools for sizes up to 256 bytes: cells
// go through the freeing threads' cell bins.
TEST_F(CachedHeap, EightThreadsShareCellsAndBlocks) {
    ASSERT_EQ(_upool(heap_, 1, 256, 0, 0), 0);
    HeapStats before{};
    ASSERT_EQ(_ustats(heap_, &before), 0);
    EXPECT_TRUE(run_four_pairs(heap_));
    HeapStats after = expect_back_to(heap_, before);
    EXPECT_EQ(after._pool_used, 0u);
    EXPECT_GT(after._pool_allocations, 0u);
    EXPECT_EQ(after._pool_allocations, after._pool_frees);
}

// Observers on one thread while owners allocate and free on others: every
// check finds the heap sound, and at the end the balance holds.  An
// observer's pause must keep each owner out of its bins while it takes them
// back, or a block would be in a bin and in the tree at once.
struct Churn {
    HeapRecord *heap;
    unsigned seed;
    std::atomic<bool> *stop;
    bool ok = true;
};
void *churn(void *arg) {
    auto *c = static_cast<Churn *>(arg);
    void *slot[64] = {};
    unsigned r = c->seed;
    for (int step = 0; !c->stop->load(std::memory_order_relaxed) || step < 2000; ++step) {
        r = r * 1103515245u + 12345u;
        unsigned k = (r >> 8) % 64;
        if (slot[k] != nullptr) {
            auto *b = static_cast<unsigned char *>(slot[k]);
            if (b[0] != static_cast<unsigned char>(k) || b[_msize(b) - 1] != static_cast<unsigned char>(k)) c->ok = false;
            _ufree(slot[k]);
        }
        std::uint32_t n = 1 + (r >> 20) % 900;
        auto *b = static_cast<unsigned char *>(_umalloc(c->heap, n));
        if (b == nullptr) {
            c->ok = false;
            break;
        }
        std::memset(b, static_cast<int>(k), n);
        slot[k] = b;
    }
    for (void *p : slot) _ufree(p);
    return nullptr;
}

TEST_F(CachedHeap, ObserversPauseOwnersThatAreAtWork) {
    std::atomic<bool> stop{false};
    Churn churns[4];
    pthread_t threads[4];
    for (unsigned i = 0; i < 4; ++i) {
        churns[i].heap = heap_;
        churns[i].seed = 7 + i;
        churns[i].stop = &stop;
        ASSERT_EQ(pthread_create(&threads[i], nullptr, churn, &churns[i]), 0);
    }
    WalkSeen seen;
    g_seen = &seen;
    for (int round = 0; round < 1000; ++round) {
        ASSERT_EQ(_uheapchk(heap_), 0) << "round " << round;
        HeapStats stats{};
        ASSERT_EQ(_ustats(heap_, &stats), 0);
        if (round % 10 == 0) {
            seen = WalkSeen{};
            ASSERT_EQ(_uheap_walk(heap_, record), 0);
        }
        if (round % 50 == 0) _uheapmin(heap_);
    }
    stop = true;
    for (pthread_t t : threads) pthread_join(t, nullptr);
    for (const Churn &c : churns) EXPECT_TRUE(c.ok);
    EXPECT_EQ(_uheapchk(heap_), 0);
    EXPECT_TRUE(accounts_balance(heap_));
    HeapStats stats{};
    ASSERT_EQ(_ustats(heap_, &stats), 0);
    EXPECT_EQ(stats._allocations, stats._frees);
}

// A heap that cannot grow: memory another thread keeps in its bins comes
// back before a request fails.
struct Keeper {
    HeapRecord *heap;
    std::atomic<int> *phase;
    bool ok = true;
};
void *keep_cached(void *arg) {
    auto *k = static_cast<Keeper *>(arg);
    void *blocks[40];
    for (void *&b : blocks)
        if ((b = _umalloc(k->heap, 500)) == nullptr) k->ok = false;
    for (void *b : blocks) _ufree(b);
    k->phase->store(1);
    while (k->phase->load() != 2) sched_yield();
    return nullptr;
}

TEST_F(CachedHeap, AHeapThatCannotGrowTakesOtherThreadsCachedBlocksFirst) {
    _udestroy(heap_, 1);
    heap_ = make(64 * 1024, kHeapTypeRegular, false);
    ASSERT_NE(heap_, nullptr);
    std::atomic<int> phase{0};
    Keeper k{heap_, &phase};
    pthread_t t;
    ASSERT_EQ(pthread_create(&t, nullptr, keep_cached, &k), 0);
    while (phase.load() != 1) sched_yield();
    ASSERT_GE(cached_on_list(heap_), 8u) << "the other thread keeps blocks";
    // More than the tree's largest block: only with the other thread's
    // blocks back (read straight from the record: an observer would take
    // them back itself).
    void *big = _umalloc(heap_, heap_->root.size + 1024);
    EXPECT_NE(big, nullptr);
    _ufree(big);
    phase = 2;
    pthread_join(t, nullptr);
    EXPECT_TRUE(k.ok);
    EXPECT_TRUE(accounts_balance(heap_));
}

// Pool cells through the bins.  Cells read straight from a bin: a cached
// cell carries its mark in its second word.
std::uint32_t cells_cached(const std::vector<void *> &cells) {
    std::uint32_t n = 0;
    for (void *c : cells)
        if (static_cast<std::uint32_t *>(c)[1] == cell_mark(c)) ++n;
    return n;
}

class CachedPools : public CachedHeap {
protected:
    void SetUp() override {
        CachedHeap::SetUp();
        ASSERT_EQ(_upool(heap_, 1, 256, 0, 0), 0);
    }
};

TEST_F(CachedPools, ObserversSeeCachedCellsAsFree) {
    std::vector<void *> cells;
    for (int i = 0; i < 30; ++i) cells.push_back(_umalloc(heap_, 24 + (i % 3) * 40));
    for (void *c : cells) ASSERT_NE(c, nullptr);
    std::vector<void *> freed;
    for (int i = 0; i < 30; i += 2) {
        _ufree(cells[i]);
        freed.push_back(cells[i]);
    }
    ASSERT_GT(cells_cached(freed), 0u) << "frees went into the bins";
    HeapStats stats{};
    ASSERT_EQ(_ustats(heap_, &stats), 0);
    EXPECT_EQ(stats._pool_allocations - stats._pool_frees, 15u);
    std::uint32_t live = 0;
    for (int i = 1; i < 30; i += 2) live += static_cast<std::uint32_t>(_msize(cells[i]));
    EXPECT_EQ(stats._pool_used, live);
    EXPECT_EQ(cells_cached(freed), 0u) << "an observer takes the cached cells back";
    EXPECT_EQ(_uheapchk(heap_), 0);
    for (int i = 1; i < 30; i += 2) _ufree(cells[i]);
    ASSERT_EQ(_ustats(heap_, &stats), 0);
    EXPECT_EQ(stats._pool_used, 0u);
    EXPECT_EQ(stats._pool_allocations, stats._pool_frees);
    EXPECT_TRUE(accounts_balance(heap_));
}

TEST_F(CachedPools, ASecondFreeOfACachedCellChangesNothing) {
    void *a = _umalloc(heap_, 40);
    void *b = _umalloc(heap_, 40);
    std::memset(b, 0x5A, 40);
    _ufree(a);
    ASSERT_EQ(static_cast<std::uint32_t *>(a)[1], cell_mark(a)) << "a cached cell";
    HeapStats before{};
    _ufree(a);  // the locked way takes the caches back first and refuses it
    EXPECT_EQ(_urealloc(a, 60), nullptr) << "a freed cell is not resized";
    ASSERT_EQ(_ustats(heap_, &before), 0);
    EXPECT_EQ(before._pool_allocations - before._pool_frees, 1u);
    std::set<void *> got;
    for (int i = 0; i < 60; ++i) {
        void *p = _umalloc(heap_, 40);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(got.insert(p).second) << "handed out twice: " << p;
        EXPECT_NE(p, b);
    }
    for (int i = 0; i < 40; ++i) ASSERT_EQ(static_cast<unsigned char *>(b)[i], 0x5A);
    EXPECT_EQ(_uheapchk(heap_), 0);
}

// A live cell whose data happens to hold the mark is freed all the same.
TEST_F(CachedPools, DataThatLooksCachedIsFreedAllTheSame) {
    void *a = _umalloc(heap_, 40);
    static_cast<std::uint32_t *>(a)[1] = cell_mark(a);
    HeapStats before{}, after{};
    ASSERT_EQ(_ustats(heap_, &before), 0);
    _ufree(a);
    ASSERT_EQ(_ustats(heap_, &after), 0);
    EXPECT_EQ(after._pool_frees, before._pool_frees + 1);
    EXPECT_EQ(after._pool_used, before._pool_used - 40);
    EXPECT_EQ(_uheapchk(heap_), 0);
}

// Reshaping the pools while cells are cached: they go back with the shape
// they were counted with.
TEST_F(CachedPools, ReshapedPoolsTakeTheirCachedCellsBackFirst) {
    std::vector<void *> cells;
    for (int i = 0; i < 20; ++i) cells.push_back(_umalloc(heap_, 100));
    for (void *c : cells) _ufree(c);
    ASSERT_GT(cells_cached(cells), 0u);
    ASSERT_EQ(_upool(heap_, 8, 64, 0, 16), 0);
    EXPECT_EQ(_uheapchk(heap_), 0);
    HeapStats stats{};
    ASSERT_EQ(_ustats(heap_, &stats), 0);
    EXPECT_EQ(stats._pool_used, 0u);
    std::vector<void *> again;
    for (int i = 0; i < 20; ++i) again.push_back(_umalloc(heap_, 48));
    for (void *c : again) _ufree(c);
    ASSERT_EQ(_ustats(heap_, &stats), 0);
    EXPECT_EQ(stats._pool_allocations, 20u);
    EXPECT_EQ(stats._pool_frees, 20u);
    EXPECT_EQ(_uheapchk(heap_), 0);
    EXPECT_TRUE(accounts_balance(heap_));
}

void *cell_burst(void *arg) {
    auto *heap = static_cast<HeapRecord *>(arg);
    void *cells[50];
    for (void *&c : cells) c = _umalloc(heap, 32);
    for (void *c : cells) _ufree(c);
    return nullptr;
}

TEST_F(CachedPools, AThreadThatEndsGivesItsCellsBack) {
    HeapStats before{}, after{};
    ASSERT_EQ(_ustats(heap_, &before), 0);
    pthread_t t;
    ASSERT_EQ(pthread_create(&t, nullptr, cell_burst, heap_), 0);
    pthread_join(t, nullptr);
    // Straight from the tiles: no cell of the thread's stays counted in use.
    std::uint32_t in_use = 0;
    for (std::uint32_t c = 0; c < pool_class_count(heap_); ++c)
        for (PoolTile *tile : {heap_->class_table[c].available, heap_->class_table[c].full})
            for (; tile != nullptr; tile = tile->next) in_use += tile->in_use;
    EXPECT_EQ(in_use, 0u);
    ASSERT_EQ(_ustats(heap_, &after), 0);
    EXPECT_EQ(after._pool_allocations - before._pool_allocations, 50u);
    EXPECT_EQ(after._pool_frees - before._pool_frees, 50u);
    EXPECT_EQ(after._pool_used, before._pool_used);
}

}  // namespace
