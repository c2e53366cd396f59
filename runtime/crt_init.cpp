// Bringing the runtime up.  The order of the steps is fixed: later steps use
// what the earlier ones made (the heaps before anything allocates, the
// thread slot before anything stores errno).
#include <vrxplat/vrxplat.h>

#include "heap/heap.h"
#include "io/handle_table.h"
#include "nls/nls_startup.h"
#include "process/environment.h"
#include "runtime/exported_data.h"
#include "runtime/messages/messages.h"
#include "runtime/runtime_data.h"
#include "runtime/startup.h"
#include "runtime/sys/sys.h"
#include "runtime/thread_block.h"
#include "stdio/standard_streams.h"
#include "time/time_zone.h"

namespace vrx {

std::int32_t crt_init_count = -1;

namespace {

// Locks of the runtime block and of the exit list, in creation order; the
// standard stream locks are created between the file name and console locks.
bool create_runtime_locks() {
    RuntimeGlobals &g = runtime_globals;
    RuntimeLock *before_streams[] = {&g.temp_name_lock, &g.environment_lock, &g.stream_list_lock,
                                     &g.file_name_lock};
    RuntimeLock *after_streams[] = {&g.console_lock, &g.handle_table_lock, &g.exception_report_lock,
                                    &g.exit_list.lock};
    for (RuntimeLock *lock : before_streams)
        if (_SemCreate(lock, 1) != kSemOk) return false;
    if (!stdio_create_standard_stream_locks()) return false;
    for (RuntimeLock *lock : after_streams)
        if (_SemCreate(lock, 1) != kSemOk) return false;
    return true;
}

bool fill_process_info() {
    // Only the process block: the thread's block (whose stack bounds the
    // platform finds when first asked) is not needed here.
    plat_pib *pib = nullptr;
    if (DosGetInfoBlocks(nullptr, &pib) != 0 || pib == nullptr) return false;
    process_info.pid = pib->pid;
    process_info.command_line = pib->command_line;
    process_info.environment = pib->environment;
    process_info.module_handle = pib->module_handle;

    // System values 11 (major version) to 14 (millisecond count), then 26
    // (processor count): the values between them (time of day, memory
    // figures, foreground process) would cost system calls start-up has no
    // use for.
    std::uint32_t values[PLAT_QSV_MS_COUNT - PLAT_QSV_VERSION_MAJOR + 1] = {};
    std::uint32_t processors = 0;
    if (DosQuerySysInfo(PLAT_QSV_VERSION_MAJOR, PLAT_QSV_MS_COUNT, values, sizeof values) != 0 ||
        DosQuerySysInfo(PLAT_QSV_NUMPROCESSORS, PLAT_QSV_NUMPROCESSORS, &processors, sizeof processors) != 0)
        return false;
    *xdata::_osmajor = static_cast<unsigned char>(values[0]);
    *xdata::_osminor = static_cast<unsigned char>(values[PLAT_QSV_VERSION_MINOR - PLAT_QSV_VERSION_MAJOR]);
    process_info.start_ms = values[PLAT_QSV_MS_COUNT - PLAT_QSV_VERSION_MAJOR];
    process_info.processor_count = processors;
    *xdata::_osmode = 1;
    return true;
}

std::uint8_t lead_byte_buffer[16];

void query_lead_bytes() {
    SysCountryCode current = {0, 0};
    runtime_globals.lead_bytes = lead_byte_buffer;
    if (_SysQueryDBCSEnv(sizeof lead_byte_buffer, &current, reinterpret_cast<char *>(lead_byte_buffer)) != 0)
        runtime_globals.lead_bytes = nullptr;
}

}  // namespace

bool tempmem_value_is_on(const char *value) {
    if (value == nullptr) return false;
    if ((value[0] | 0x20) != 'o' || (value[1] | 0x20) != 'n') return false;
    for (const char *p = value + 2; *p != '\0'; ++p)
        if (*p != ' ' && *p != '\t') return false;
    return true;
}

namespace {

void read_tempmem() {
    if (tempmem_value_is_on(_SysScanEnv("TEMPMEM")))
        __atomic_or_fetch(&runtime_globals.flags, kFlagTempMem, __ATOMIC_SEQ_CST);
}

void report_start_failure() { _PrintErrMsg(100, nullptr, 0); }

}  // namespace

int _CRT_init() {
    if (__atomic_add_fetch(&crt_init_count, 1, __ATOMIC_SEQ_CST) > 0) return 0;
    thread_block_setup();

    // A lock that cannot be created leaves the runtime without mutual
    // exclusion, so it fails start-up instead of being ignored.
    if (!create_runtime_locks()) {
        report_start_failure();
        return -1;
    }
    if (!heap_create_runtime_heaps()) return -1;

    std::uint32_t *slot = nullptr;
    if (DosAllocThreadLocalMemory(1, &slot) != 0) return -1;
    runtime_globals.thread_slot = slot;

    bool ok = fill_process_info();
    ok = ok && nls_build_character_tables() && nls_create_locale_lock();
    ok = ok && handle_table_reserve();
    ok = ok && environment_build(process_info.environment);
    if (!ok) {
        report_start_failure();
        return -1;
    }
    sem_set_multiprocessor(process_info.processor_count > 1);
    query_lead_bytes();
    read_tempmem();
    stdio_prepare_standard_streams(runtime_globals.lead_bytes);
    if (!stdio_allocate_standard_buffers()) {
        report_start_failure();
        return -1;
    }
    __atomic_and_fetch(&runtime_globals.flags, ~kFlagAbortInProgress, __ATOMIC_SEQ_CST);
    tzname_reset();
    time_set_platform_local_time(true);
    return 0;
}

}  // namespace vrx
