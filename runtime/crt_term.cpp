// Tearing the runtime down, in the reverse order of start-up.
#include <vrxplat/vrxplat.h>

#include "heap/heap.h"
#include "io/handle_table.h"
#include "nls/nls_startup.h"
#include "process/environment.h"
#include "runtime/runtime_data.h"
#include "runtime/startup.h"
#include "runtime/thread_data.h"
#include "stdio/standard_streams.h"

namespace vrx {

int _abort_in_progress() {
    return (__atomic_load_n(&runtime_globals.flags, __ATOMIC_SEQ_CST) & kFlagAbortInProgress) != 0;
}

int _CRT_term() {
    if (_abort_in_progress()) return 0;
    stdio_flush_standard_output();
    if (__atomic_sub_fetch(&crt_init_count, 1, __ATOMIC_SEQ_CST) >= 0) return 0;
    if (__atomic_fetch_or(&runtime_globals.flags, kFlagTerminating, __ATOMIC_SEQ_CST) & kFlagTerminating)
        return 0;

    stdio_close_all_streams();
    stdio_release_standard_streams();
    environment_release();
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
