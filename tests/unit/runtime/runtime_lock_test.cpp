// Runtime locks: the uncontended path makes no system call, time-outs leave
// the lock as it was, and contention never lets two holders in.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include <unistd.h>

#include "runtime/runtime_lock.h"
#include "runtime/thread_data.h"
#include "test_runtime.h"

namespace {

using vrx::RuntimeLock;

struct LockFixture : ::testing::Test {
    vrx_test::RuntimeUp up;
    RuntimeLock lock{};
    void SetUp() override { ASSERT_EQ(vrx::_SemCreate(&lock, 1), vrx::kSemOk); }
    void TearDown() override { EXPECT_EQ(vrx::_SemClose(&lock), vrx::kSemOk); }
};

TEST(RuntimeLockCreate, FieldsOfANewLock) {
    RuntimeLock lock{};
    ASSERT_EQ(vrx::_SemCreate(&lock, 1), vrx::kSemOk);
    EXPECT_EQ(lock.count, -1);
    EXPECT_EQ(lock.wake_flag, 0u);
    EXPECT_EQ(lock.shared, 0u);
    EXPECT_EQ(lock.is_private, 1u);
    EXPECT_EQ(vrx::_SemClose(&lock), vrx::kSemOk);

    RuntimeLock shared{};
    ASSERT_EQ(vrx::_SemSharedCreate(&shared, 3), vrx::kSemOk);
    EXPECT_EQ(shared.count, -3);
    EXPECT_EQ(shared.shared, 1u);
    EXPECT_EQ(shared.is_private, 0u);
    EXPECT_EQ(vrx::_SemClose(&shared), vrx::kSemOk);
}

TEST(RuntimeLockCreate, UncontendedPathNeverTouchesTheEvent) {
    // An event handle that does not exist: any event call would fail.
    RuntimeLock lock{-1, 0, 0xFFFFFF00u, 0, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(vrx::_SemRequest(&lock, -1), vrx::kSemOk);
        EXPECT_EQ(lock.count, 0);
        EXPECT_EQ(vrx::_SemRelease(&lock), vrx::kSemOk);
        EXPECT_EQ(lock.count, -1);
    }
}

TEST(RuntimeLockCreate, CloseOfANeverCreatedEventFailsWithOsError) {
    vrx_test::RuntimeUp up;
    RuntimeLock lock{-1, 0, 0xFFFFFF00u, 0, 1};
    EXPECT_EQ(vrx::_SemClose(&lock), vrx::kSemOsError);
    EXPECT_EQ(*vrx::_errno(), 60);
    EXPECT_EQ(*vrx::__doserrno(), 6u);
}

// Which locks use bus-locked counters: a lock shared with other processes
// on a machine with several processors always does, a private one only once
// the process may run more than one thread.
TEST(RuntimeLockModes, SharedLocksStayBusLockedInTheOneThreadMode) {
    struct Case {
        bool multiprocessor;
        bool one_thread;
        bool private_locked;
        bool shared_locked;
    };
    const Case cases[] = {
        {true, false, true, true},
        {true, true, false, true},
        {false, false, false, false},
        {false, true, false, false},
    };
    vrx::RuntimeLock private_lock{}, shared_lock{};
    ASSERT_EQ(vrx::_SemCreate(&private_lock, 1), vrx::kSemOk);
    ASSERT_EQ(vrx::_SemSharedCreate(&shared_lock, 1), vrx::kSemOk);
    for (const Case &c : cases) {
        vrx::sem_set_multiprocessor(c.multiprocessor);
        vrx::sem_set_one_thread_mode(c.one_thread);
        EXPECT_EQ(vrx::sem_bus_locked(&private_lock), c.private_locked) << c.multiprocessor << c.one_thread;
        EXPECT_EQ(vrx::sem_bus_locked(&shared_lock), c.shared_locked) << c.multiprocessor << c.one_thread;
        // Both forms keep the protocol: take, refuse while held, release.
        EXPECT_TRUE(vrx::sem_take_if_free(&private_lock));
        EXPECT_FALSE(vrx::sem_take_if_free(&private_lock));
        EXPECT_FALSE(vrx::sem_count_decrement(&private_lock));
        EXPECT_EQ(private_lock.count, -1);
    }
    vrx::sem_set_one_thread_mode(false);
    vrx::sem_set_multiprocessor(true);
    EXPECT_EQ(vrx::_SemClose(&private_lock), vrx::kSemOk);
    EXPECT_EQ(vrx::_SemClose(&shared_lock), vrx::kSemOk);
}

TEST_F(LockFixture, TimeoutOnAHeldLockLeavesTheCount) {
    ASSERT_EQ(vrx::_SemRequest(&lock, -1), vrx::kSemOk);
    EXPECT_EQ(vrx::_SemRequest(&lock, 0), vrx::kSemTimeout);
    EXPECT_EQ(lock.count, 0);
    EXPECT_EQ(vrx::_SemRequest(&lock, 20), vrx::kSemTimeout);
    EXPECT_EQ(lock.count, 0);
    EXPECT_EQ(vrx::_SemRelease(&lock), vrx::kSemOk);
    EXPECT_EQ(lock.count, -1);
    EXPECT_EQ(vrx::_SemRequest(&lock, 0), vrx::kSemOk);
    EXPECT_EQ(vrx::_SemRelease(&lock), vrx::kSemOk);
}

TEST_F(LockFixture, SecondRequestWaitsForTheFirstRelease) {
    ASSERT_EQ(vrx::_SemRequest(&lock, -1), vrx::kSemOk);
    std::atomic<int> stage{0};
    std::thread waiter([&] {
        stage = 1;
        EXPECT_EQ(vrx::_SemRequest(&lock, -1), vrx::kSemOk);
        stage = 2;
        EXPECT_EQ(vrx::_SemRelease(&lock), vrx::kSemOk);
    });
    while (stage.load() == 0) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(stage.load(), 1) << "the waiter got in while the lock was held";
    EXPECT_EQ(lock.count, 1);
    EXPECT_EQ(vrx::_SemRelease(&lock), vrx::kSemOk);
    waiter.join();
    EXPECT_EQ(stage.load(), 2);
    EXPECT_EQ(lock.count, -1);
}

TEST(RuntimeLockHolders, TwoHolderLockAdmitsTwoAndMakesTheThirdWait) {
    vrx_test::RuntimeUp up;
    RuntimeLock lock{};
    ASSERT_EQ(vrx::_SemCreate(&lock, 2), vrx::kSemOk);
    EXPECT_EQ(vrx::_SemRequest(&lock, -1), vrx::kSemOk);
    EXPECT_EQ(vrx::_SemRequest(&lock, -1), vrx::kSemOk);
    EXPECT_EQ(vrx::_SemRequest(&lock, 0), vrx::kSemTimeout);
    std::atomic<bool> third_in{false};
    std::thread third([&] {
        EXPECT_EQ(vrx::_SemRequest(&lock, -1), vrx::kSemOk);
        third_in = true;
        EXPECT_EQ(vrx::_SemRelease(&lock), vrx::kSemOk);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(third_in.load());
    EXPECT_EQ(vrx::_SemRelease(&lock), vrx::kSemOk);
    third.join();
    EXPECT_TRUE(third_in.load());
    EXPECT_EQ(vrx::_SemRelease(&lock), vrx::kSemOk);
    EXPECT_EQ(lock.count, -2);
    EXPECT_EQ(vrx::_SemClose(&lock), vrx::kSemOk);
}

// Many threads hammer one lock, some with finite time-outs.  A holder count
// above one at any moment is a broken lock.
TEST_F(LockFixture, ContentionNeverAdmitsTwoHolders) {
    vrx::sem_set_multiprocessor(true);
    constexpr int kThreads = 6;
    constexpr int kRounds = 3000;
    std::atomic<int> inside{0};
    std::atomic<int> worst{0};
    long long plain_counter = 0;
    std::atomic<int> timeouts{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                int timeout = (t == 0 && i % 7 == 0) ? 1 : -1;
                int rc = vrx::_SemRequest(&lock, timeout);
                if (rc == vrx::kSemTimeout) {
                    ++timeouts;
                    continue;
                }
                ASSERT_EQ(rc, vrx::kSemOk);
                int now = ++inside;
                int seen = worst.load();
                while (now > seen && !worst.compare_exchange_weak(seen, now)) {
                }
                ++plain_counter;
                if (i % 64 == 0) std::this_thread::yield();
                --inside;
                ASSERT_EQ(vrx::_SemRelease(&lock), vrx::kSemOk);
            }
        });
    }
    for (auto &th : threads) th.join();
    EXPECT_EQ(worst.load(), 1);
    EXPECT_EQ(plain_counter, static_cast<long long>(kThreads) * kRounds - timeouts.load());
    EXPECT_EQ(lock.count, -1);
}

}  // namespace

namespace {

// Once the end of the process has stopped the other threads for good, a
// request for a lock that one of them held is granted at once instead of
// waiting for ever; before that it waits (here: times out).
TEST(RuntimeLockSoleThread, HeldLockIsGrantedOnceTheOtherThreadsAreStopped) {
    vrx_test::RuntimeUp up;
    int code = vrx_test::run_in_child([] {
        alarm(10);
        RuntimeLock lock{};
        if (vrx::_SemCreate(&lock, 1) != vrx::kSemOk) _exit(2);
        std::thread holder([&] { vrx::_SemRequest(&lock, -1); });
        holder.join();  // gone, the lock still held
        if (vrx::_SemRequest(&lock, 20) != vrx::kSemTimeout) _exit(3);
        vrx::sem_set_sole_thread();
        if (vrx::_SemRequest(&lock, -1) != vrx::kSemOk) _exit(4);
        {
            vrx::LockGuard guard(&lock, vrx::FatalSite::kAtexitRelease);
            if (!guard.held()) _exit(5);
        }
        _exit(0);
    });
    EXPECT_EQ(code, 0);
}

}  // namespace
