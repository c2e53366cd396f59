// Long random sequences of allocation, zero-filled allocation,
// reallocation, freeing and pools switched on and off, each result checked
// against a model of the live blocks and the whole heap checked after every
// step: for the runtime heap, a user heap in caller memory and the tiled
// heap.  Among the steps is misuse that the heap must see and ignore: a
// second free or a reallocation of a block already freed, a free of an
// address inside a live block, and a free or reallocation of any address
// near a freed one that is no live block.  Four threads at once on the runtime heap
// close the file.
#include <gtest/gtest.h>

#include <pthread.h>

#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "heap/thread_cache.h"
#include "heap_fixture.h"
#include "test_runtime.h"

namespace {

using heap_test::accounts_balance;
using heap_test::UserHeap;
using namespace vrx;

struct Live {
    std::uint32_t size;
    unsigned char fill;
};

class Model {
public:
    Model(HeapRecord *heap, std::uint32_t seed) : heap_(heap), rng_(seed) {}

    void run(int steps) {
        for (int step = 0; step < steps && !::testing::Test::HasFailure(); ++step) {
            SCOPED_TRACE(step);
            one_step();
            int status = _uheapchk(heap_);
            ASSERT_TRUE(status == 0 || (status == 1 && live_.empty())) << "status " << status;
            ASSERT_TRUE(accounts_balance(heap_));
        }
        for (auto &[p, l] : live_) verify_and_free(p);
        live_.clear();
        _upool(heap_, 0, 0, 0, 0);
        EXPECT_TRUE(accounts_balance(heap_));
    }

private:
    std::uint32_t pick_size() {
        std::uint32_t r = rng_() % 100;
        if (r < 60) return 1 + rng_() % 300;
        if (r < 95) return 1 + rng_() % 6000;
        return 60000 + rng_() % 150000;  // whole segments on the tiled heap
    }

    void stamp(void *p, std::uint32_t n, unsigned char fill) { std::memset(p, fill, n); }

    void check_new(void *p, std::uint32_t n) {
        ASSERT_NE(p, nullptr);
        ASSERT_GE(_msize(p), n);
        ASSERT_EQ(_mheap(p), heap_);
        // No overlap with any live block.
        auto next = live_.lower_bound(p);
        if (next != live_.end()) {
            ASSERT_LE(static_cast<char *>(p) + n, static_cast<char *>(next->first));
        }
        if (next != live_.begin()) {
            auto prev = std::prev(next);
            ASSERT_LE(static_cast<char *>(prev->first) + prev->second.size, static_cast<char *>(p));
        }
    }

    void verify(void *p) {
        const Live &l = live_.at(p);
        auto *b = static_cast<unsigned char *>(p);
        for (std::uint32_t i = 0; i < l.size; ++i) ASSERT_EQ(b[i], l.fill) << "byte " << i << " of " << l.size;
    }

    void verify_and_free(void *p) {
        verify(p);
        _ufree(p);
        remember_freed(p, live_.at(p).size);
    }

    // Addresses of freed blocks, for misuse: a block whose segment can go
    // back to the system on its free (a whole segment of a tiled heap) is
    // left out, and _uheapmin forgets them all.
    void remember_freed(void *p, std::uint32_t size) {
        if (size > 60000) return;
        if (freed_.size() < 64)
            freed_.push_back(p);
        else
            freed_[rng_() % 64] = p;
    }

    // True when `p` lies in or next to a live block (header, data and the
    // rounding after it): such an address may be the start of a block again.
    bool near_live(const void *p) const {
        auto next = live_.upper_bound(const_cast<void *>(p));
        if (next != live_.end() && static_cast<const char *>(next->first) - 16 <= static_cast<const char *>(p))
            return true;
        if (next == live_.begin()) return false;
        auto prev = std::prev(next);
        return static_cast<const char *>(p) < static_cast<char *>(prev->first) + _msize(prev->first) + 32;
    }

    // Misuse the heap must ignore: the statistics stay as they were, and the
    // checks after the step (the heap's and the model's) find nothing.
    void misuse() {
        HeapStats before;
        ASSERT_EQ(_ustats(heap_, &before), 0);
        std::uint32_t kind = rng_() % 4;
        if (kind == 2) {
            if (live_.empty()) return;
            void *p = any_live();
            std::uint32_t size = live_.at(p).size;
            if (size < 8) return;
            std::uint32_t inset = (1 + rng_() % (size - 4)) & ~3u;
            if (inset == 0) return;
            if (rng_() % 2 == 0) {
                _ufree(static_cast<char *>(p) + inset);
            } else {
                ASSERT_EQ(_urealloc(static_cast<char *>(p) + inset, 1 + rng_() % 400), nullptr) << "inside a block";
            }
        } else {
            if (freed_.empty()) return;
            void *p = freed_[rng_() % freed_.size()];
            if (kind == 3) {
                // Anywhere after it in its page (memory that is surely mapped).
                std::uint32_t room = 4096 - (reinterpret_cast<std::uintptr_t>(p) & 4095);
                p = static_cast<char *>(p) + ((rng_() % room) & ~3u);
            }
            if (near_live(p)) return;
            if (kind == 0 || (kind == 3 && rng_() % 2 == 0)) {
                _ufree(p);
            } else {
                ASSERT_EQ(_urealloc(p, 1 + rng_() % 400), nullptr) << "a freed block is not resized";
            }
        }
        HeapStats after;
        ASSERT_EQ(_ustats(heap_, &after), 0);
        ASSERT_EQ(std::memcmp(&before, &after, sizeof before), 0) << "misuse kind " << kind;
    }

    void *any_live() {
        auto it = live_.begin();
        std::advance(it, rng_() % live_.size());
        return it->first;
    }

    void one_step() {
        std::uint32_t op = rng_() % 100;
        if (op < 2) {
            std::uint32_t min = 1 + rng_() % 64, max = min + rng_() % 1200;
            int flags = (rng_() % 2) | (rng_() % 3 == 0 ? 4 : rng_() % 2 == 0 ? 16 : 0);
            ASSERT_EQ(_upool(heap_, min, max, rng_() % 20, flags), 0);
            return;
        }
        if (op < 3) {
            ASSERT_EQ(_upool(heap_, 0, 0, 0, 0), 0);
            return;
        }
        if (op < 4) {
            ASSERT_EQ(_uheapmin(heap_), 0);
            freed_.clear();
            return;
        }
        if (op < 8) {
            misuse();
            return;
        }
        if (live_.size() > 300 || (op < 45 && !live_.empty())) {
            void *p = any_live();
            verify_and_free(p);
            live_.erase(p);
            return;
        }
        if (op < 60 && !live_.empty()) {
            void *p = any_live();
            Live old = live_.at(p);
            std::uint32_t n = pick_size();
            verify(p);
            void *q = _urealloc(p, n);
            ASSERT_NE(q, nullptr);
            auto *b = static_cast<unsigned char *>(q);
            std::uint32_t keep = n < old.size ? n : old.size;
            for (std::uint32_t i = 0; i < keep; ++i) ASSERT_EQ(b[i], old.fill) << "kept byte " << i;
            live_.erase(p);
            if (q != p) remember_freed(p, old.size);
            check_new(q, n);
            unsigned char fill = static_cast<unsigned char>(rng_());
            stamp(q, n, fill);
            live_[q] = Live{n, fill};
            return;
        }
        std::uint32_t n = pick_size();
        void *p;
        if (op < 75) {
            p = _ucalloc(heap_, 1, n);
            ASSERT_NE(p, nullptr);
            auto *b = static_cast<unsigned char *>(p);
            for (std::uint32_t i = 0; i < n; ++i) ASSERT_EQ(b[i], 0) << "calloc byte " << i << " of " << n;
        } else {
            p = _umalloc(heap_, n);
        }
        check_new(p, n);
        unsigned char fill = static_cast<unsigned char>(rng_());
        stamp(p, n, fill);
        live_[p] = Live{n, fill};
    }

    HeapRecord *heap_;
    std::mt19937 rng_;
    std::map<void *, Live> live_;
    std::vector<void *> freed_;  // addresses freed some time ago
};

TEST_F(UserHeap, RandomSequencesInCallerMemory) {
    heap_caches_on = true;
    log_.unit = 65536;
    ASSERT_NE(make(256 * 1024), nullptr);
    Model(heap_, 1).run(6000);
    Model(heap_, 2).run(6000);
}

TEST_F(UserHeap, RandomSequencesOnATiledHeap) {
    heap_caches_on = true;
    log_.unit = 65536;
    ASSERT_NE(make(64 * 1024, 1), nullptr);
    Model(heap_, 3).run(6000);
    EXPECT_EQ(_uheapmin(heap_), 0);
}

TEST(HeapProperty, RandomSequencesOnTheRuntimeAndTiledHeaps) {
    vrx_test::RuntimeUp up;
    ASSERT_NE(_runtime_heap(), nullptr);
    ASSERT_NE(tiled_heap, nullptr);
    Model(_runtime_heap(), 4).run(6000);
    Model(tiled_heap, 5).run(4000);
}

void *hammer(void *arg) {
    std::mt19937 rng(reinterpret_cast<std::uintptr_t>(arg));
    void *slots[64] = {};
    for (int i = 0; i < 40000; ++i) {
        int k = rng() % 64;
        if (slots[k] != nullptr) {
            if (*static_cast<unsigned char *>(slots[k]) != static_cast<unsigned char>(k)) return arg;
            vrx::free(slots[k]);
            slots[k] = nullptr;
        } else {
            std::uint32_t n = 1 + rng() % (rng() % 8 == 0 ? 3000 : 200);
            slots[k] = rng() % 4 == 0 ? vrx::realloc(vrx::malloc(8), n) : vrx::malloc(n);
            if (slots[k] == nullptr) return arg;
            std::memset(slots[k], k, n);
        }
    }
    for (void *p : slots) vrx::free(p);
    return nullptr;
}

TEST(HeapProperty, FourThreadsAtOnceWithAndWithoutPools) {
    vrx_test::RuntimeUp up;
    HeapRecord *heap = _runtime_heap();
    for (bool pools : {false, true}) {
        if (pools) {
            ASSERT_EQ(_upool(heap, 1, 2048, 0, 0), 0);
        }
        pthread_t threads[4];
        for (int t = 0; t < 4; ++t) pthread_create(&threads[t], nullptr, hammer, reinterpret_cast<void *>(t + 1));
        for (pthread_t t : threads) {
            void *result = reinterpret_cast<void *>(1);
            pthread_join(t, &result);
            EXPECT_EQ(result, nullptr);
        }
        EXPECT_EQ(_uheapchk(heap), 0);
        EXPECT_TRUE(accounts_balance(heap));
    }
    ASSERT_EQ(_upool(heap, 0, 0, 0, 0), 0);
}

TEST(HeapLock, TryLockNeverWaitsAndNeverSharesTheHeap) {
    vrx_test::RuntimeUp up;
    HeapRecord *heap = _runtime_heap();
    ASSERT_EQ(_SemRequest(&heap->lock, -1), 0);
    static HeapRecord *g_heap;
    g_heap = heap;
    pthread_t t;
    static int seen;
    pthread_create(&t, nullptr, [](void *) -> void * {
        seen = _SemRequest(&g_heap->lock, 0);
        if (seen == 0) _SemRelease(&g_heap->lock);
        return nullptr;
    }, nullptr);
    pthread_join(t, nullptr);
    EXPECT_EQ(seen, kSemTimeout) << "a held heap lock is not taken by a try";
    ASSERT_EQ(_SemRelease(&heap->lock), 0);
    EXPECT_EQ(_SemRequest(&heap->lock, 0), 0);
    EXPECT_EQ(_SemRelease(&heap->lock), 0);
    EXPECT_EQ(heap->lock.count, -1);
}

}  // namespace
