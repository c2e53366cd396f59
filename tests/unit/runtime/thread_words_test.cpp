// The thread-local words behind each thread's runtime record, looked up from
// a thread other than the one that allocated them: each allocation leads to
// the thread's own copy however the lookups alternate, a released allocation
// leads nowhere, and one made again at the same address is found again.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <vrxplat/vrxplat.h>

#include "runtime/thread_data.h"
#include "test_runtime.h"

namespace {

void wait_for(const std::atomic<int> &stage, int value) {
    while (stage.load() != value) std::this_thread::yield();
}

TEST(ThreadWords, OtherThreadsFindTheirOwnCopies) {
    std::uint32_t *a = nullptr, *b = nullptr;
    ASSERT_EQ(DosAllocThreadLocalMemory(1, &a), 0u);
    ASSERT_EQ(DosAllocThreadLocalMemory(2, &b), 0u);
    *a = 1;
    b[0] = 2;
    std::atomic<int> stage{0};
    std::atomic<int> faults{0};
    std::thread other([&] {
        std::uint32_t *mine_a = DosPlatThreadLocalWords(a);
        std::uint32_t *mine_b = DosPlatThreadLocalWords(b);
        if (mine_a == nullptr || mine_b == nullptr || mine_a == a || mine_b == b || mine_a == mine_b) ++faults;
        // Alternating lookups keep leading to the same copies.
        for (int i = 0; i < 4 && faults == 0; ++i)
            if (DosPlatThreadLocalWords(a) != mine_a || DosPlatThreadLocalWords(b) != mine_b ||
                DosPlatThreadLocalWords(a) != mine_a)
                ++faults;
        if (faults == 0 && (*mine_a != 0 || mine_b[0] != 0)) ++faults;  // a new thread's words start at zero
        if (faults == 0) *mine_a = 99;
        stage = 1;
        wait_for(stage, 2);  // a released
        if (DosPlatThreadLocalWords(a) != nullptr) ++faults;
        if (DosPlatThreadLocalWords(b) != mine_b) ++faults;
        stage = 3;
        wait_for(stage, 4);  // a allocated again
        if (DosPlatThreadLocalWords(a) != mine_a) ++faults;
        stage = 5;
    });
    wait_for(stage, 1);
    EXPECT_EQ(*a, 1u) << "the other thread wrote this thread's copy";
    ASSERT_EQ(DosFreeThreadLocalMemory(a), 0u);
    stage = 2;
    wait_for(stage, 3);
    std::uint32_t *again = nullptr;
    ASSERT_EQ(DosAllocThreadLocalMemory(1, &again), 0u);
    EXPECT_EQ(again, a) << "the first free word is used again";
    stage = 4;
    wait_for(stage, 5);
    other.join();
    EXPECT_EQ(faults.load(), 0);
    EXPECT_EQ(DosFreeThreadLocalMemory(again), 0u);
    EXPECT_EQ(DosFreeThreadLocalMemory(b), 0u);
}

// The runtime record found through the slot is per thread, from any thread.
TEST(ThreadWords, EachThreadGetsItsOwnRuntimeRecord) {
    vrx_test::RuntimeUp up;
    vrx::ThreadData *mine = vrx::_CrtGetLocalData();
    vrx::ThreadData *theirs[2] = {nullptr, nullptr};
    std::thread other([&] {
        theirs[0] = vrx::_CrtGetLocalData();
        theirs[1] = vrx::_CrtGetLocalData();
        vrx::thread_data_release_current();
    });
    other.join();
    EXPECT_NE(theirs[0], nullptr);
    EXPECT_NE(theirs[0], mine);
    EXPECT_EQ(theirs[0], theirs[1]);
    EXPECT_EQ(vrx::_CrtGetLocalData(), mine);
}

}  // namespace
