// Runtime locks.
//
// The count is changed by one read-modify-write instruction: a plain
// `inc`/`dec` while no other processor can touch the lock (one processor, or
// a private lock while the process has one thread), else the `lock`-prefixed
// forms (runtime_lock.h).
//
// Release clears the wake flag before it posts the event.  Posting first
// lets a second waiter, woken by the same post, find the flag already
// cleared by the releaser and take the lock beside the first one.
//
// A request with a finite time-out never joins the waiters: it polls with a
// compare-and-swap that takes the lock only when a holder place is free, so
// that a waiter that gives up cannot leave behind a wake-up meant for it.
//
// On a machine with more than one processor a request without a time-out
// first spins for a bounded while with the same compare-and-swap before it
// joins the waiters: the library holds its locks for short stretches, and a
// holder on another processor usually lets go well before a sleep and a
// wake-up through the event would be over.  Once a thread has joined, the
// protocol is the one above unchanged.
#include "runtime/runtime_lock.h"

#include <vrxplat/vrxplat.h>

#include "runtime/runtime_data.h"

namespace vrx {

namespace {

bool g_multiprocessor = true;
bool g_one_thread = false;
bool g_sole_thread = false;

void update_modes() {
    __atomic_store_n(&sem_one_thread, g_one_thread, __ATOMIC_SEQ_CST);
    __atomic_store_n(&sem_private_bus_locked, g_multiprocessor && !g_one_thread, __ATOMIC_SEQ_CST);
    __atomic_store_n(&sem_shared_bus_locked, g_multiprocessor, __ATOMIC_SEQ_CST);
}

// Returns true when the new count is above 0 (the caller must wait).
inline bool count_increment(RuntimeLock *lock) {
    bool must_wait;
    if (sem_bus_locked(lock))
        asm volatile("lock incl %0\n\tsetg %1" : "+m"(lock->count), "=q"(must_wait) : : "memory", "cc");
    else
        asm volatile("incl %0\n\tsetg %1" : "+m"(lock->count), "=q"(must_wait) : : "memory", "cc");
    return must_wait;
}

inline std::uint16_t exchange_wake_flag(RuntimeLock *lock, std::uint16_t value) {
    auto *flag = reinterpret_cast<std::uint16_t *>(&lock->wake_flag);
    return __atomic_exchange_n(flag, value, __ATOMIC_SEQ_CST);
}

int fail(std::uint32_t rc) {
    set_os_error(rc);
    return kSemOsError;
}

int create(RuntimeLock *lock, int holders, bool shared) {
    lock->count = -holders;
    lock->wake_flag = 0;
    lock->shared = shared ? 1 : 0;
    lock->is_private = shared ? 0 : 1;
    plat_hev hev = 0;
    std::uint32_t rc = DosCreateEventSem(nullptr, &hev, shared ? PLAT_DC_SEM_SHARED : 0, 0);
    lock->event = hev;
    return rc == 0 ? kSemOk : fail(rc);
}

// Takes a holder place if one is free, without ever becoming a waiter.
bool try_take(RuntimeLock *lock) {
    std::int32_t seen = __atomic_load_n(&lock->count, __ATOMIC_RELAXED);
    while (seen + 1 <= 0) {
        if (__atomic_compare_exchange_n(&lock->count, &seen, seen + 1, false, __ATOMIC_ACQUIRE,
                                        __ATOMIC_RELAXED))
            return true;
    }
    return false;
}

// The spin before a request joins the waiters: pauses in all (about a
// millisecond), and the longest stretch between two looks at the count.
// The stretch doubles after every look that finds the lock held, so that a
// thread releasing and requesting again in quick succession keeps the lock
// (and the heap data it just touched) on its processor instead of handing
// it to another processor at every release.
constexpr int kSpinRounds = 40000;
constexpr int kMaxBackoff = 4096;

// Spins until a holder place is free and takes it; false when the spin ran
// out.  A spinning thread keeps off the waiters' queue even while others
// wait: joining would only lengthen the queue that each release serves one
// wake-up at a time.
bool spin_take(RuntimeLock *lock) {
    int pauses = 1;
    for (int round = 0; round < kSpinRounds; round += pauses) {
        for (int i = 0; i < pauses; ++i) __builtin_ia32_pause();
        std::int32_t seen = __atomic_load_n(&lock->count, __ATOMIC_RELAXED);
        if (seen + 1 <= 0 &&
            __atomic_compare_exchange_n(&lock->count, &seen, seen + 1, false, __ATOMIC_ACQUIRE, __ATOMIC_RELAXED))
            return true;
        if (pauses < kMaxBackoff) pauses *= 2;
    }
    return false;
}

int request_with_timeout(RuntimeLock *lock, std::uint32_t timeout_ms) {
    if (try_take(lock)) return kSemOk;
    if (timeout_ms == 0) return kSemTimeout;
    std::uint32_t start = 0;
    DosQuerySysInfo(PLAT_QSV_MS_COUNT, PLAT_QSV_MS_COUNT, &start, sizeof start);
    for (;;) {
        DosSleep(1);
        if (try_take(lock)) return kSemOk;
        std::uint32_t now = 0;
        DosQuerySysInfo(PLAT_QSV_MS_COUNT, PLAT_QSV_MS_COUNT, &now, sizeof now);
        if (now - start >= timeout_ms) return kSemTimeout;
    }
}

}  // namespace

bool sem_private_bus_locked = true;
bool sem_shared_bus_locked = true;
bool sem_one_thread = false;

void sem_set_multiprocessor(bool several_processors) {
    g_multiprocessor = several_processors;
    update_modes();
}

void sem_set_one_thread_mode(bool one_thread) {
    g_one_thread = one_thread;
    update_modes();
}

void sem_set_sole_thread() { __atomic_store_n(&g_sole_thread, true, __ATOMIC_SEQ_CST); }

int _SemCreate(RuntimeLock *lock, int holders) { return create(lock, holders, false); }

int _SemSharedCreate(RuntimeLock *lock, int holders) { return create(lock, holders, true); }

int _SemOpen(RuntimeLock *lock) {
    plat_hev hev = lock->event;
    std::uint32_t rc = DosOpenEventSem(nullptr, &hev);
    if (rc != 0) return fail(rc);
    lock->event = hev;
    return kSemOk;
}

int _SemRequest(RuntimeLock *lock, int timeout_ms) {
    if (timeout_ms != -1) return request_with_timeout(lock, static_cast<std::uint32_t>(timeout_ms));
    if (sem_bus_locked(lock) && (try_take(lock) || spin_take(lock))) return kSemOk;
    if (!count_increment(lock)) return kSemOk;
    if (__atomic_load_n(&g_sole_thread, __ATOMIC_SEQ_CST)) return kSemOk;
    for (;;) {
        std::uint32_t rc = DosWaitEventSem(lock->event, PLAT_SEM_INDEFINITE_WAIT);
        if (rc == PLAT_ERROR_INTERRUPT) continue;
        if (rc != 0) return fail(rc);  // the count stays incremented
        if (exchange_wake_flag(lock, 1) == 0) {
            std::uint32_t posts = 0;
            rc = DosResetEventSem(lock->event, &posts);
            if (rc != 0 && rc != PLAT_ERROR_ALREADY_RESET) return fail(rc);
            return kSemOk;
        }
        // Another waiter took this wake-up; the event stays posted until
        // that waiter resets it, so give it the processor before waiting
        // again.
        DosSleep(0);
    }
}

int _SemRelease(RuntimeLock *lock) {
    if (!sem_count_decrement(lock)) return kSemOk;
    return sem_release_wake(lock);
}

int sem_release_wake(RuntimeLock *lock) {
    exchange_wake_flag(lock, 0);
    std::uint32_t rc = DosPostEventSem(lock->event);
    if (rc != 0 && rc != PLAT_ERROR_ALREADY_POSTED) return fail(rc);
    return kSemOk;
}

int _SemClose(RuntimeLock *lock) {
    std::uint32_t rc = DosCloseEventSem(lock->event);
    return rc == 0 ? kSemOk : fail(rc);
}

void internal_error(FatalSite site) {
    const FatalSiteInfo &info = kFatalSites[static_cast<unsigned>(site)];
    _CrtInternalError(info.operation, info.number);
}

}  // namespace vrx
