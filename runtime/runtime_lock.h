// RuntimeLock: a counter changed without a system call when nobody contends,
// backed by an event semaphore on which contending threads sleep.
#ifndef VRX_RUNTIME_RUNTIME_LOCK_H
#define VRX_RUNTIME_RUNTIME_LOCK_H

#include <cstddef>
#include <cstdint>

namespace vrx {

struct RuntimeLock {
    std::int32_t count;       // -holders when free; >0 while threads wait
    std::uint32_t wake_flag;  // low 16 bits used: 1 once a waiter has taken the wake-up
    std::uint32_t event;      // event semaphore handle
    std::uint32_t shared;     // 1 for a lock used by several processes
    std::uint32_t is_private; // 1 for a lock of one process
};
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

// Switches every lock's counter operations to bus-locked instructions; done
// once at start-up when the machine has more than one processor.
void sem_use_locked_counters();
bool sem_counters_locked();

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
