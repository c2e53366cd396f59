// RuntimeLock: a counter changed without a system call when nobody contends,
// backed by an event semaphore on which contending threads sleep.
#ifndef VRX_RUNTIME_RUNTIME_LOCK_H
#define VRX_RUNTIME_RUNTIME_LOCK_H

#include <cstddef>
#include <cstdint>

#include "runtime/runtime_records.h"

namespace vrx {

static_assert(sizeof(RuntimeLock) == 20);
static_assert(offsetof(RuntimeLock, wake_flag) == 4 && offsetof(RuntimeLock, event) == 8 &&
              offsetof(RuntimeLock, shared) == 12 && offsetof(RuntimeLock, is_private) == 16);

// Results of the _Sem functions.
inline constexpr int kSemOk = 0;
inline constexpr int kSemOsError = 1;
inline constexpr int kSemTimeout = 2;

int _SemCreate(RuntimeLock *lock, int holders);
int _SemSharedCreate(RuntimeLock *lock, int holders);
int _SemOpen(RuntimeLock *lock);
int _SemRequest(RuntimeLock *lock, int timeout_ms);
int _SemRelease(RuntimeLock *lock);
// The second half of a release whose decrement of the count (done by the
// caller with a bus-locked instruction) left it at 0 or more: wakes a waiter.
__attribute__((visibility("hidden"))) int sem_release_wake(RuntimeLock *lock);
int _SemClose(RuntimeLock *lock);

// How the counters are changed.  A lock's count is changed with a plain
// read-modify-write instruction (indivisible for the thread that runs it and
// for a signal that interrupts it) while no other processor can touch it:
// on a machine with one processor, and for a lock of this process while the
// process has one thread.  Otherwise the `lock`-prefixed forms are used.
// Start-up tells whether the machine has more than one processor (until
// then it is assumed to); the module's initialisation entry starts the
// one-thread mode, and the platform ends it before a second thread runs.
void sem_set_multiprocessor(bool several_processors);
void sem_set_one_thread_mode(bool one_thread);

// Written only by the functions above.
extern bool sem_private_bus_locked __attribute__((visibility("hidden")));
extern bool sem_shared_bus_locked __attribute__((visibility("hidden")));

inline bool sem_bus_locked(const RuntimeLock *lock) {
    return sem_private_bus_locked || (lock->shared != 0 && sem_shared_bus_locked);
}

// Takes a free lock of one holder (count -1) with one compare-and-exchange;
// false, with nothing changed, when it is held.
inline bool sem_take_if_free(RuntimeLock *lock) {
    std::int32_t seen = -1;
    bool taken;
    if (sem_bus_locked(lock))
        asm volatile("lock cmpxchgl %3, %1" : "+a"(seen), "+m"(lock->count), "=@ccz"(taken) : "r"(0) : "memory");
    else
        asm volatile("cmpxchgl %3, %1" : "+a"(seen), "+m"(lock->count), "=@ccz"(taken) : "r"(0) : "memory");
    return taken;
}

// Gives up one holder place; true when the new count is 0 or more (a waiter
// must be woken with sem_release_wake).
inline bool sem_count_decrement(RuntimeLock *lock) {
    bool must_wake;
    if (sem_bus_locked(lock))
        asm volatile("lock decl %0\n\tsetns %1" : "+m"(lock->count), "=q"(must_wake) : : "memory", "cc");
    else
        asm volatile("decl %0\n\tsetns %1" : "+m"(lock->count), "=q"(must_wake) : : "memory", "cc");
    return must_wake;
}

// Takes a lock for the scope; a lock that cannot be taken or released is an
// internal fatal error naming the caller.
class LockGuard {
public:
    LockGuard(RuntimeLock &lock, const char *function, unsigned request_line, unsigned release_line);
    ~LockGuard();
    LockGuard(const LockGuard &) = delete;
    LockGuard &operator=(const LockGuard &) = delete;

private:
    RuntimeLock &lock_;
    const char *function_;
    unsigned release_line_;
};

}  // namespace vrx

#endif
