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
};
constexpr int kPerPair = 30000;

std::uint32_t size_of_step(unsigned pair, int i) { return 8 + (pair * 131 + i * 53) % 1200; }

void *producer(void *arg) {
    auto *r = static_cast<Ring *>(arg);
    for (int i = 0; i < kPerPair; ++i) {
        std::uint32_t n = size_of_step(r->pair, i);
        auto *p = static_cast<unsigned char *>(vrx::malloc(n));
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
        vrx::free(p);
    }
    return nullptr;
}

TEST(HeapCacheThreads, EightThreadsAllocateHereAndFreeThere) {
    vrx_test::RuntimeUp up;
    HeapRecord *heap = _runtime_heap();
    HeapStats before{};
    ASSERT_EQ(_ustats(heap, &before), 0);
    Ring rings[4];
    pthread_t threads[8];
    for (unsigned p = 0; p < 4; ++p) {
        rings[p].pair = p;
        for (auto &s : rings[p].slot) s = nullptr;
        pthread_create(&threads[2 * p], nullptr, producer, &rings[p]);
        pthread_create(&threads[2 * p + 1], nullptr, consumer, &rings[p]);
    }
    for (pthread_t t : threads) pthread_join(t, nullptr);
    for (const Ring &r : rings) EXPECT_FALSE(r.bad);
    EXPECT_EQ(_uheapchk(heap), 0);
    EXPECT_TRUE(accounts_balance(heap));
    HeapStats after{};
    ASSERT_EQ(_ustats(heap, &after), 0);
    EXPECT_EQ(after._used, before._used);
    EXPECT_EQ(after._allocations - before._allocations, after._frees - before._frees);
}

}  // namespace
