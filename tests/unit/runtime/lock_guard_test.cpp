// The lock guard: takes and releases its lock, holds a deferral scope for
// exactly as long as it lives, turns a failed release into message 99 with
// its site, and a failed request into either a guard that is not held or
// the fatal error, as its caller chose.
#include <gtest/gtest.h>

#include <string>

#include "runtime/runtime_lock.h"
#include "runtime/thread_data.h"
#include "runtime/thread_block.h"
#include "test_runtime.h"

namespace {

using vrx::FatalSite;
using vrx::LockGuard;
using vrx::RuntimeLock;

// A lock whose event handle names no semaphore: a request that has to wait
// and a release that has to wake both fail.
RuntimeLock broken_lock(std::int32_t count) {
    RuntimeLock lock{};
    lock.count = count;
    lock.event = 0x7FFF0000u;
    lock.is_private = 1;
    return lock;
}

bool scope_open() { return vrx::deferral_scope_active(); }

TEST(LockGuard, TakesAndReleasesWithAScopeForItsLife) {
    vrx_test::RuntimeUp up;
    RuntimeLock lock{};
    ASSERT_EQ(vrx::_SemCreate(&lock, 1), vrx::kSemOk);
    ASSERT_FALSE(scope_open());
    {
        LockGuard guard(&lock, FatalSite::kGetenvRelease);
        EXPECT_TRUE(guard.held());
        EXPECT_EQ(lock.count, 0);
        EXPECT_TRUE(scope_open());
        guard.release();
        EXPECT_EQ(lock.count, -1);
        EXPECT_TRUE(scope_open()) << "the scope lasts to the end of the guard, past an early release";
    }
    EXPECT_FALSE(scope_open());
    EXPECT_EQ(lock.count, -1);
    EXPECT_EQ(vrx::_SemClose(&lock), vrx::kSemOk);
}

// While the process has one thread a free lock is taken and given up with
// plain stores; a lock in any other state, or a thread started while the
// lock is held, takes the ordinary way, so the count stays right.
class OneThreadMode : public ::testing::Test {
protected:
    vrx_test::RuntimeUp up;
    void SetUp() override { vrx::sem_set_one_thread_mode(true); }
    void TearDown() override { vrx::sem_set_one_thread_mode(false); }
};

TEST_F(OneThreadMode, LocksKeepTheirCountsWhateverWayTheyAreTaken) {
    struct Case {
        int holders;
        bool shared;
        std::int32_t while_held;
    };
    const Case cases[] = {{1, false, 0}, {1, true, 0}, {2, false, -1}};
    for (const Case &c : cases) {
        RuntimeLock lock{};
        ASSERT_EQ(c.shared ? vrx::_SemSharedCreate(&lock, c.holders) : vrx::_SemCreate(&lock, c.holders), vrx::kSemOk);
        for (int round = 0; round < 2; ++round) {
            LockGuard guard(&lock, FatalSite::kGetenvRelease);
            EXPECT_TRUE(guard.held());
            EXPECT_EQ(lock.count, c.while_held) << c.holders << " holders, shared " << c.shared;
            EXPECT_TRUE(scope_open());
        }
        EXPECT_EQ(lock.count, -c.holders) << c.holders << " holders, shared " << c.shared;
        EXPECT_EQ(vrx::_SemClose(&lock), vrx::kSemOk);
    }
}

TEST_F(OneThreadMode, AThreadStartedWhileTheLockIsHeldIsWokenAtTheRelease) {
    RuntimeLock lock{};
    ASSERT_EQ(vrx::_SemCreate(&lock, 1), vrx::kSemOk);
    {
        LockGuard guard(&lock, FatalSite::kGetenvRelease);
        vrx::sem_set_one_thread_mode(false);  // as the start of a second thread does
        lock.count = 1;                       // which then waits for the lock
    }
    EXPECT_EQ(lock.count, 0) << "the release hands the lock to the waiter";
    std::uint32_t posts = 0;
    EXPECT_EQ(DosQueryEventSem(lock.event, &posts), 0u);
    EXPECT_EQ(posts, 1u) << "and posts its event";
    EXPECT_EQ(vrx::_SemClose(&lock), vrx::kSemOk);
}

// The short form runs its body with the lock taken and a deferral scope
// open, and gives both up after it; a guard the body opens is nested in
// the scope and takes its own lock.
TEST_F(OneThreadMode, ShortFormRunsItsBodyUnderTheLockAndAScope) {
    vrx::thread_block_setup();
    ASSERT_NE(vrx::tib_offset, 0);
    RuntimeLock lock{};
    RuntimeLock inner{};
    ASSERT_EQ(vrx::_SemCreate(&lock, 1), vrx::kSemOk);
    ASSERT_EQ(vrx::_SemCreate(&inner, 1), vrx::kSemOk);
    for (int round = 0; round < 2; ++round) {
        int runs = 0;
        void *head = vrx::current_tib()->exception_chain;
        bool ran = LockGuard::run_short(&lock, [&] {
            ++runs;
            EXPECT_EQ(lock.count, 0);
            EXPECT_TRUE(scope_open());
            void *scope_head = vrx::current_tib()->exception_chain;
            {
                LockGuard nested(&inner, FatalSite::kGetenvRelease);
                EXPECT_EQ(inner.count, 0);
                EXPECT_EQ(vrx::current_tib()->exception_chain, scope_head) << "the nested guard adds no record";
            }
            EXPECT_EQ(inner.count, -1);
            EXPECT_TRUE(scope_open());
        });
        EXPECT_TRUE(ran);
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(lock.count, -1);
        EXPECT_FALSE(scope_open());
        EXPECT_EQ(vrx::current_tib()->exception_chain, head);
    }
    EXPECT_EQ(vrx::_SemClose(&inner), vrx::kSemOk);
    EXPECT_EQ(vrx::_SemClose(&lock), vrx::kSemOk);
}

// Every state that the short form does not cover leaves the body unrun and
// the lock and the thread's chain as they were: the caller's ordinary guard
// then does the work.
TEST_F(OneThreadMode, ShortFormDeclinesWhatItDoesNotCover) {
    vrx::thread_block_setup();
    enum class State { kHeld, kShared, kTwoHolders, kInsideAGuard, kInsideAScope, kThreads };
    const State states[] = {State::kHeld,         State::kShared,       State::kTwoHolders,
                            State::kInsideAGuard, State::kInsideAScope, State::kThreads};
    for (State state : states) {
        SCOPED_TRACE(static_cast<int>(state));
        RuntimeLock lock{};
        RuntimeLock other{};
        ASSERT_EQ(state == State::kShared ? vrx::_SemSharedCreate(&lock, 1)
                                          : vrx::_SemCreate(&lock, state == State::kTwoHolders ? 2 : 1),
                  vrx::kSemOk);
        ASSERT_EQ(vrx::_SemCreate(&other, 1), vrx::kSemOk);
        if (state == State::kHeld) lock.count = 0;
        const std::int32_t before = lock.count;
        {
            // The short form covers a free lock in this state of the thread.
            RuntimeLock control{};
            ASSERT_EQ(vrx::_SemCreate(&control, 1), vrx::kSemOk);
            vrx::sem_set_one_thread_mode(true);
            EXPECT_TRUE(LockGuard::run_short(&control, [] {}));
            EXPECT_EQ(vrx::_SemClose(&control), vrx::kSemOk);
        }
        if (state == State::kThreads) vrx::sem_set_one_thread_mode(false);
        bool ran = false;
        auto attempt = [&] {
            bool chain_was = scope_open();
            void *head = vrx::current_tib()->exception_chain;
            EXPECT_FALSE(LockGuard::run_short(&lock, [&] { ran = true; }));
            EXPECT_EQ(vrx::current_tib()->exception_chain, head);
            EXPECT_EQ(scope_open(), chain_was);
        };
        if (state == State::kInsideAGuard) {
            LockGuard outer(&other, FatalSite::kGetenvRelease);
            attempt();
        } else if (state == State::kInsideAScope) {
            vrx::DeferralScope outer;
            attempt();
        } else {
            attempt();
        }
        EXPECT_FALSE(ran);
        EXPECT_EQ(lock.count, before);
        vrx::sem_set_one_thread_mode(true);
        lock.count = state == State::kTwoHolders ? -2 : -1;
        EXPECT_EQ(vrx::_SemClose(&lock), vrx::kSemOk);
        EXPECT_EQ(vrx::_SemClose(&other), vrx::kSemOk);
    }
}

// A console signal that arrives while the short form holds the lock waits
// for the release: the program's handler finds the lock free.
struct ShortFormSignals {
    RuntimeLock *lock = nullptr;
    int seen = 0;
    std::int32_t count_seen = 1;
};
ShortFormSignals g_short;

std::uint32_t short_form_logger(plat_report *report, plat_registration *, plat_context *, void *) {
    if ((report->handler_flags & PLAT_EH_UNWINDING) != 0 || report->exception_num != PLAT_XCPT_SIGNAL)
        return PLAT_XCPT_CONTINUE_SEARCH;
    ++g_short.seen;
    g_short.count_seen = g_short.lock->count;
    return PLAT_XCPT_CONTINUE_EXECUTION;
}

TEST_F(OneThreadMode, ShortFormDefersASignalUntilTheLockIsFree) {
    vrx::thread_block_setup();
    vrx::_CrtGetLocalData();
    RuntimeLock lock{};
    ASSERT_EQ(vrx::_SemCreate(&lock, 1), vrx::kSemOk);
    g_short = ShortFormSignals{&lock};
    plat_registration logger{nullptr, short_form_logger};
    ASSERT_EQ(DosSetExceptionHandler(&logger), 0u);
    // The new head is not the one the thread's scopes remember: the short
    // form declines until an ordinary scope has seen it.
    EXPECT_FALSE(LockGuard::run_short(&lock, [] {}));
    { vrx::DeferralScope ordinary; }
    EXPECT_TRUE(LockGuard::run_short(&lock, [&] {
        plat_report r{};
        r.exception_num = PLAT_XCPT_SIGNAL;
        r.parameter_count = 1;
        r.parameters[0] = PLAT_XCPT_SIGNAL_INTR;
        DosRaiseException(&r);
        EXPECT_EQ(g_short.seen, 0) << "no handler runs while the lock is held";
        EXPECT_EQ(vrx::_CrtGetLocalData()->pending_signals, vrx::kPendingInterrupt);
    }));
    EXPECT_EQ(g_short.seen, 1) << "the signal arrives once the short form is over";
    EXPECT_EQ(g_short.count_seen, -1);
    EXPECT_EQ(vrx::_CrtGetLocalData()->pending_signals, 0u);

    // A jump out of the body (a handler of a fault that ends in longjmp)
    // unwinds the short form's record like an ordinary scope's: what it
    // deferred goes to the process again, once.
    g_short.seen = 0;
    EXPECT_TRUE(LockGuard::run_short(&lock, [&] {
        plat_report r{};
        r.exception_num = PLAT_XCPT_SIGNAL;
        r.parameter_count = 1;
        r.parameters[0] = PLAT_XCPT_SIGNAL_BREAK;
        DosRaiseException(&r);
        EXPECT_EQ(g_short.seen, 0);
        DosUnwindException(&logger, nullptr, nullptr);
        EXPECT_EQ(g_short.seen, 1) << "sent again by the unwinding";
        EXPECT_EQ(vrx::current_tib()->exception_chain, &logger) << "the record is off the chain";
    }));
    EXPECT_EQ(g_short.seen, 1);
    EXPECT_EQ(vrx::current_tib()->exception_chain, &logger);
    EXPECT_EQ(DosUnsetExceptionHandler(&logger), 0u);
    EXPECT_EQ(vrx::_SemClose(&lock), vrx::kSemOk);
}

TEST(LockGuard, NullLockIsHeldAsNothing) {
    vrx_test::RuntimeUp up;
    LockGuard guard(nullptr, FatalSite::kMallocRelease);
    EXPECT_TRUE(guard.held());
}

TEST(LockGuard, FailedRequestLeavesTheGuardNotHeld) {
    vrx_test::RuntimeUp up;
    RuntimeLock lock = broken_lock(0);  // held by someone: the request waits, and the wait fails
    {
        LockGuard guard(&lock, FatalSite::kGetenvRelease);
        EXPECT_FALSE(guard.held());
    }
    EXPECT_EQ(lock.count, 1) << "a failed wait leaves the count incremented, and nothing is released";
}

void failed_request_is_fatal() {
    RuntimeLock lock = broken_lock(0);
    LockGuard guard(&lock, FatalSite::kRunExitListRequest, FatalSite::kRunExitListRelease);
}

void failed_release_is_fatal() {
    RuntimeLock lock = broken_lock(-1);
    LockGuard guard(&lock, FatalSite::kAtexitRelease);
    lock.count = 1;  // as if a thread waited: the release must post the event
}

TEST(LockGuard, FailuresEndTheProcessNamingTheirSite) {
    vrx_test::RuntimeUp up;
    struct Case {
        void (*body)();
        const char *operation;
        const char *number;
    } cases[] = {
        {failed_request_is_fatal, "_run_exit_list", "172"},
        {failed_release_is_fatal, "_atexit", "224"},
    };
    for (const Case &c : cases) {
        std::string err;
        EXPECT_EQ(vrx_test::run_in_child(c.body, &err), 99) << c.operation;
        EXPECT_NE(err.find(c.operation), std::string::npos) << err;
        EXPECT_NE(err.find(c.number), std::string::npos) << err;
    }
}

// The operations and numbers that the messages of these sites show.
TEST(LockGuard, SiteTableHoldsTheDocumentedNumbers) {
    struct Want {
        FatalSite site;
        const char *operation;
        unsigned number;
    } wants[] = {
        {FatalSite::kAtexitRelease, "_atexit", 224},
        {FatalSite::kRunExitListRequest, "_run_exit_list", 172},
        {FatalSite::kRunExitListRelease, "_run_exit_list", 178},
        {FatalSite::kSignalTable, "signal", 139},
        {FatalSite::kFreeRequest, "free", 3201},
        {FatalSite::kFreePoolRequest, "free", 2101},
        {FatalSite::kTraverseRequest, "traverse", 5002},
        {FatalSite::kUaddmemRelease, "_uaddmem", 3002},
        {FatalSite::kHeapminRelease, "_heapmin", 3401},
    };
    for (const Want &w : wants) {
        const vrx::FatalSiteInfo &info = vrx::kFatalSites[static_cast<unsigned>(w.site)];
        EXPECT_STREQ(info.operation, w.operation);
        EXPECT_EQ(info.number, w.number) << w.operation;
    }
}

}  // namespace
