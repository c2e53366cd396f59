// Tearing the runtime down, in the reverse order of start-up.
#include <vrxplat/vrxplat.h>

#include "heap/heap.h"
#include "io/handle_table.h"
#include "nls/nls_startup.h"
#include "process/environment.h"
#include "runtime/runtime_data.h"
#include "runtime/runtime_lock.h"
#include "runtime/startup.h"
#include "runtime/thread_data.h"
#include "time/time_zone.h"
#include "stdio/standard_streams.h"

namespace vrx {

int _abort_in_progress() {
    return (__atomic_load_n(&runtime_globals.flags, __ATOMIC_SEQ_CST) & kFlagAbortInProgress) != 0;
}

int _CRT_term() {
    if (_abort_in_progress()) return 0;
    // When the process ends while other threads ran, the system has stopped
    // them wherever they were: the locks they held stay held, and the data
    // under those locks may be half changed.  The streams are still written
    // out (a lock whose holder has stopped for good is not waited for), but
    // nothing else is taken apart: the process's memory, semaphores and
    // handles go with it, and the heaps and tables a stopped thread was
    // changing are not walked again.
    std::uint32_t others = DosPlatExitThreads();
    if (others == PLAT_EXIT_OTHERS_STOPPED) sem_set_sole_thread();
    stdio_flush_standard_output();
    if (__atomic_sub_fetch(&crt_init_count, 1, __ATOMIC_SEQ_CST) >= 0) return 0;
    if (__atomic_fetch_or(&runtime_globals.flags, kFlagTerminating, __ATOMIC_SEQ_CST) & kFlagTerminating)
        return 0;

    stdio_close_all_streams();
    if (others != PLAT_EXIT_ALONE) return 0;
    stdio_release_standard_streams();
    environment_release();
    time_set_platform_local_time(false);  // before the locale's zone object goes
    nls_release();
    handle_table_release();
    thread_data_release_current();
    if (runtime_globals.thread_slot != nullptr) {
        std::uint32_t *slot = runtime_globals.thread_slot;
        // Later errors on any thread go to the fallback record, not the slot.
        runtime_globals.thread_slot = nullptr;
        DosFreeThreadLocalMemory(slot);
    }
    heap_release_runtime_heaps();

    RuntimeGlobals &g = runtime_globals;
    RuntimeLock *locks[] = {&g.temp_name_lock, &g.environment_lock, &g.stream_list_lock,
                            &g.file_name_lock, &g.console_lock,     &g.handle_table_lock,
                            &g.exception_report_lock, &g.exit_list.lock};
    for (RuntimeLock *lock : locks) _SemClose(lock);
    return 0;
}

}  // namespace vrx
