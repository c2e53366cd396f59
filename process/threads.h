// Threads the library starts: the start record handed to the new thread,
// _beginthread and its family, _endthread, __threadid.
#ifndef VRX_PROCESS_THREADS_H
#define VRX_PROCESS_THREADS_H

#include <cstddef>
#include <cstdint>

namespace vrx {

using ThreadStartRoutine = void (*)(void *);

// Allocated by the creating thread from the runtime heap and freed by the
// new thread before the start routine runs.
struct ThreadStartRecord {
    ThreadStartRoutine start;
    void *argument;
    std::uint32_t thread_id;  // the new thread's identifier
};
static_assert(sizeof(ThreadStartRecord) == 12);
static_assert(offsetof(ThreadStartRecord, start) == 0 && offsetof(ThreadStartRecord, argument) == 4 &&
              offsetof(ThreadStartRecord, thread_id) == 8);

// Bit 0 of the creation flags: the thread is left suspended.
inline constexpr unsigned long kThreadCreateSuspended = 1;

int _beginthread(ThreadStartRoutine start, void *stack, unsigned stack_size, void *argument);
int _beginthreadex(ThreadStartRoutine start, void *stack, unsigned stack_size, void *argument,
                   unsigned long flags, unsigned long *thread_id);
[[noreturn]] void _endthread();
unsigned long *__threadid();

}  // namespace vrx

#endif
