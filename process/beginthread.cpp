// _beginthread and _beginthreadex: threads that run with the library's
// exception handler registered and end through _endthread.
#include <vrxplat/exceptions.h>
#include <vrxplat/vrxplat.h>

#include "heap/heap.h"
#include "process/threads.h"
#include "runtime/runtime_data.h"
#include "runtime/signals/signals.h"
#include "runtime/sys/sys.h"

namespace vrx {

namespace {

// The routine the system runs on the new thread.  The registration record
// stays in this frame for the thread's whole life: the thread ends through
// _endthread, never by returning from here.
void thread_start(std::uint32_t parameter) {
    plat_registration registration = {};
    registration.handler = _Exception;
    DosSetExceptionHandler(&registration);
    // The floating-point unit in its default state; nothing is taken over
    // from the creating thread.
    asm volatile("fninit");
    auto *record = reinterpret_cast<ThreadStartRecord *>(parameter);
    ThreadStartRoutine start = record->start;
    void *argument = record->argument;
    free(record);
    start(argument);
    _endthread();
}

}  // namespace

int _beginthreadex(ThreadStartRoutine start, void *stack, unsigned stack_size, void *argument,
                   unsigned long flags, unsigned long *thread_id) {
    (void)stack;  // the system allocates every thread's stack
    if (start == nullptr) {
        // Refused before anything exists: the thread would only run into
        // address 0.
        set_errno(kErrnoInvalidArgument);
        return -1;
    }
    auto *record = static_cast<ThreadStartRecord *>(_umalloc(*xdata::_reg_heap, sizeof(ThreadStartRecord)));
    if (record == nullptr) internal_error(FatalSite::kBeginthreadRecord);
    record->start = start;
    record->argument = argument;
    record->thread_id = 0;
    // Always created suspended: the identifier is known (and stored) before
    // the thread can run and free the record.
    std::uint32_t tid = 0;
    std::uint32_t rc = _SysCreateThread(&record->thread_id, thread_start, reinterpret_cast<std::uint32_t>(record),
                                        stack_size, static_cast<std::uint32_t>(flags | kThreadCreateSuspended), &tid);
    if (rc != 0) {
        // The thread never ran: the record is still the creator's to free.
        free(record);
        set_os_error(rc);
        return -1;
    }
    if (thread_id != nullptr) *thread_id = tid;
    if (!(flags & kThreadCreateSuspended)) DosResumeThread(tid);
    return static_cast<int>(tid);
}

int _beginthread(ThreadStartRoutine start, void *stack, unsigned stack_size, void *argument) {
    unsigned long tid = 0;
    return _beginthreadex(start, stack, stack_size, argument, 0, &tid);
}

}  // namespace vrx
