// Event semaphores: the posted and reset answers, time-outs, waking waiters
// in other threads and in another process, interrupted waits.
#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <atomic>

#include "platform_test_util.h"

namespace {

// Pins the numbers behind the names. The tests below compare against the names, so a changed value
// could otherwise pass unnoticed.
static_assert(PLAT_ERROR_ALREADY_POSTED == 299 && PLAT_ERROR_ALREADY_RESET == 300 && PLAT_ERROR_TIMEOUT == 640 &&
              PLAT_ERROR_INTERRUPT == 95);

TEST(EventSem, PostResetQueryAnswers) {
    // Private and shared semaphores must give the same answers at each step.
    for (uint32_t attr : {0u, uint32_t(PLAT_DC_SEM_SHARED)}) {
        plat_hev h = 0;
        ASSERT_EQ(DosCreateEventSem(nullptr, &h, attr, 0), 0u);
        uint32_t count = 99;
        EXPECT_EQ(DosResetEventSem(h, &count), uint32_t(PLAT_ERROR_ALREADY_RESET));
        EXPECT_EQ(DosPostEventSem(h), 0u);
        EXPECT_EQ(DosPostEventSem(h), uint32_t(PLAT_ERROR_ALREADY_POSTED));
        // A refused post still raises the count: the three posts take it 1, 2, 3, although only
        // the first returns 0.
        EXPECT_EQ(DosPostEventSem(h), uint32_t(PLAT_ERROR_ALREADY_POSTED));
        ASSERT_EQ(DosQueryEventSem(h, &count), 0u);
        EXPECT_EQ(count, 3u);  // every post counts
        // Waiting does not consume the posted state: the reset that follows still succeeds and
        // reports all 3 posts.
        EXPECT_EQ(DosWaitEventSem(h, 0), 0u);
        ASSERT_EQ(DosResetEventSem(h, &count), 0u);
        EXPECT_EQ(count, 3u);
        EXPECT_EQ(DosWaitEventSem(h, PLAT_SEM_IMMEDIATE_RETURN), uint32_t(PLAT_ERROR_TIMEOUT));
        EXPECT_EQ(DosCloseEventSem(h), 0u);
        EXPECT_EQ(DosCloseEventSem(h), uint32_t(PLAT_ERROR_INVALID_HANDLE));
        EXPECT_EQ(DosPostEventSem(h), uint32_t(PLAT_ERROR_INVALID_HANDLE));
    }
    EXPECT_EQ(DosCloseEventSem(0), uint32_t(PLAT_ERROR_INVALID_HANDLE));
    EXPECT_EQ(DosCloseEventSem(0x12345678), uint32_t(PLAT_ERROR_INVALID_HANDLE));
    plat_hev h;
    ASSERT_EQ(DosCreateEventSem(nullptr, &h, 0, 1), 0u);  // created posted
    EXPECT_EQ(DosWaitEventSem(h, 0), 0u);
    EXPECT_EQ(DosCloseEventSem(h), 0u);
    EXPECT_EQ(DosCreateEventSem(nullptr, &h, 0x10, 0), uint32_t(PLAT_ERROR_INVALID_PARAMETER));
}

TEST(EventSem, TimedWaitTimesOut) {
    plat_hev h;
    ASSERT_EQ(DosCreateEventSem(nullptr, &h, 0, 0), 0u);
    struct timespec a, b;
    clock_gettime(CLOCK_MONOTONIC, &a);
    EXPECT_EQ(DosWaitEventSem(h, 50), uint32_t(PLAT_ERROR_TIMEOUT));
    clock_gettime(CLOCK_MONOTONIC, &b);
    // The nanosecond difference may be negative, and the seconds term makes up for it: from 1.98 s
    // to 2.03 s is 1000 - 950 = 50 ms.
    double ms = (b.tv_sec - a.tv_sec) * 1e3 + (b.tv_nsec - a.tv_nsec) / 1e6;
    EXPECT_GE(ms, 49.0);
    EXPECT_LT(ms, 2000.0);
    DosCloseEventSem(h);
}

TEST(EventSem, NamedOpenAndDuplicateNames) {
    plat_hev h, h2 = 0;
    ASSERT_EQ(DosCreateEventSem("\\SEM32\\VRXTEST\\ONE", &h, 0, 0), 0u);
    EXPECT_EQ(DosCreateEventSem("\\sem32\\vrxtest\\one", &h2, 0, 0), uint32_t(PLAT_ERROR_DUPLICATE_NAME));
    ASSERT_EQ(DosOpenEventSem("\\SEM32\\VRXTEST\\ONE", &h2), 0u);
    // Opening gives back the same handle value but counts as another open, so two closes are
    // needed before the name disappears.
    EXPECT_EQ(h2, h);
    EXPECT_EQ(DosPostEventSem(h2), 0u);
    EXPECT_EQ(DosCloseEventSem(h2), 0u);
    EXPECT_EQ(DosWaitEventSem(h, 0), 0u);  // still open once
    EXPECT_EQ(DosCloseEventSem(h), 0u);
    EXPECT_EQ(DosOpenEventSem("\\SEM32\\VRXTEST\\ONE", &h2), uint32_t(PLAT_ERROR_SEM_NOT_FOUND));
    EXPECT_EQ(DosCreateEventSem("NOPREFIX", &h, 0, 0), uint32_t(PLAT_ERROR_INVALID_NAME));
}

// Shared by a test and its waiting thread. It lives on the test's stack, so the test must join the
// thread before returning. The 1234 in rc means that the wait has not returned yet.
struct Waiter {
    plat_hev h;
    std::atomic<int> started{0};
    plat_rc rc = 1234;
};

void *wait_forever(void *arg) {
    Waiter *w = static_cast<Waiter *>(arg);
    // Set before the wait, so it shows only that the thread is about to block; the tests sleep a
    // little longer after seeing it.
    w->started = 1;
    w->rc = DosWaitEventSem(w->h, PLAT_SEM_INDEFINITE_WAIT);
    return nullptr;
}

TEST(EventSem, PostWakesWaiterInAnotherThread) {
    Waiter w;
    ASSERT_EQ(DosCreateEventSem(nullptr, &w.h, 0, 0), 0u);
    pthread_t t;
    ASSERT_EQ(pthread_create(&t, nullptr, wait_forever, &w), 0);
    while (!w.started) DosSleep(1);
    DosSleep(30);
    EXPECT_EQ(w.rc, 1234u);  // still waiting
    EXPECT_EQ(DosPostEventSem(w.h), 0u);
    pthread_join(t, nullptr);
    EXPECT_EQ(w.rc, 0u);
    DosCloseEventSem(w.h);
}

// The empty body is enough: a caught signal interrupts the wait, whereas an ignored one would not
// and the default action would end the process.
void on_signal(int) {}

TEST(EventSem, SignalInterruptsIndefiniteWait) {
    struct sigaction sa = {}, old;
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART
    ASSERT_EQ(sigaction(SIGUSR1, &sa, &old), 0);
    Waiter w;
    ASSERT_EQ(DosCreateEventSem(nullptr, &w.h, 0, 0), 0u);
    pthread_t t;
    ASSERT_EQ(pthread_create(&t, nullptr, wait_forever, &w), 0);
    while (!w.started) DosSleep(1);
    // A signal handled before the wait begins would not interrupt it, and the join would then
    // hang.
    DosSleep(30);
    pthread_kill(t, SIGUSR1);
    pthread_join(t, nullptr);
    EXPECT_EQ(w.rc, uint32_t(PLAT_ERROR_INTERRUPT));
    sigaction(SIGUSR1, &old, nullptr);
    DosCloseEventSem(w.h);
}

// A shared semaphore posted in one process wakes a waiter in the other, both
// ways, after a fork.
TEST(EventSem, SharedAcrossFork) {
    plat_hev to_child, to_parent;
    ASSERT_EQ(DosCreateEventSem(nullptr, &to_child, PLAT_DC_SEM_SHARED, 0), 0u);
    ASSERT_EQ(DosCreateEventSem(nullptr, &to_parent, PLAT_DC_SEM_SHARED, 0), 0u);
    // Empties the stdio buffers so that the child does not inherit a copy of unwritten output.
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        // The child opens the inherited handle for itself, by value since there is no name. Its
        // exit codes 20 to 22 tell the parent which step failed.
        if (DosOpenEventSem(nullptr, &to_child) != 0) _exit(20);
        if (DosWaitEventSem(to_child, 5000) != 0) _exit(21);
        if (DosPostEventSem(to_parent) != 0) _exit(22);
        _exit(0);
    }
    ASSERT_GT(pid, 0);
    // Lets the child block first, so that the post has to wake it. If the child is late, the
    // semaphore stays posted and its wait still succeeds.
    DosSleep(30);
    EXPECT_EQ(DosPostEventSem(to_child), 0u);
    EXPECT_EQ(DosWaitEventSem(to_parent, 5000), 0u);
    int status;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    DosCloseEventSem(to_child);
    DosCloseEventSem(to_parent);
}

}  // namespace
