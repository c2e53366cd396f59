// The process-wide runtime block, the process information record and the
// per-thread runtime record.  Their layouts are part of the library's
// interface (programs reach the block through _PGLOBAL_PTR), so every offset
// is checked below.
#ifndef VRX_RUNTIME_RUNTIME_DATA_H
#define VRX_RUNTIME_RUNTIME_DATA_H

#include <cstddef>
#include <cstdint>

#include "runtime/exported_data.h"
#include "runtime/runtime_records.h"
#include "runtime/runtime_lock.h"

namespace vrx {

using ExitRoutine = void (*)();

// Bits of RuntimeGlobals::flags.
enum : std::uint32_t {
    kFlagTempMem = 1u << 0,          // TEMPMEM asks for memory-backed temporary files
    kFlagAbortInProgress = 1u << 1,  // set at load and by the abort paths
    kFlagTerminating = 1u << 30,     // termination has begun (set once, atomically)
};

// RuntimeGlobals, ProcessInfo, ExitList and ThreadData are public records
// (runtime/runtime_records.h); their layouts are checked here.

static_assert(sizeof(ExitList) == 32);
static_assert(sizeof(ProcessInfo) == 24);
static_assert(offsetof(ProcessInfo, pid) == 4 && offsetof(ProcessInfo, command_line) == 8 &&
              offsetof(ProcessInfo, environment) == 12 && offsetof(ProcessInfo, module_handle) == 16 &&
              offsetof(ProcessInfo, processor_count) == 20);

static_assert(offsetof(RuntimeGlobals, reserved0) == 8);
static_assert(offsetof(RuntimeGlobals, tz_fallback_seconds) == 12);
static_assert(offsetof(RuntimeGlobals, temp_name_counter) == 16);
static_assert(offsetof(RuntimeGlobals, flags) == 24);
static_assert(offsetof(RuntimeGlobals, env_count) == 28);
static_assert(offsetof(RuntimeGlobals, env_size) == 32);
static_assert(offsetof(RuntimeGlobals, env_array) == 36);
static_assert(offsetof(RuntimeGlobals, stream_list) == 40);
static_assert(offsetof(RuntimeGlobals, memfile_list) == 44);
static_assert(offsetof(RuntimeGlobals, process) == 48);
static_assert(offsetof(RuntimeGlobals, umask) == 52);
static_assert(offsetof(RuntimeGlobals, lead_bytes) == 56);
static_assert(offsetof(RuntimeGlobals, console_pushback_char) == 60);
static_assert(offsetof(RuntimeGlobals, console_pending_key) == 64);
static_assert(offsetof(RuntimeGlobals, console_pushback_count) == 68);
static_assert(offsetof(RuntimeGlobals, console_pending_count) == 72);
static_assert(offsetof(RuntimeGlobals, process_signal_actions) == 76);
static_assert(offsetof(RuntimeGlobals, temp_name_lock) == 88);
static_assert(offsetof(RuntimeGlobals, environment_lock) == 108);
static_assert(offsetof(RuntimeGlobals, stream_list_lock) == 128);
static_assert(offsetof(RuntimeGlobals, file_name_lock) == 148);
static_assert(offsetof(RuntimeGlobals, console_lock) == 168);
static_assert(offsetof(RuntimeGlobals, handle_table_lock) == 188);
static_assert(offsetof(RuntimeGlobals, exception_report_lock) == 208);
static_assert(offsetof(RuntimeGlobals, thread_slot) == 228);
static_assert(offsetof(RuntimeGlobals, exit_list) == 232);
static_assert(sizeof(RuntimeGlobals) == 264);

static_assert(offsetof(ThreadData, thread_flags) == 4);
static_assert(offsetof(ThreadData, token_position) == 8);
static_assert(offsetof(ThreadData, default_heap) == 12);
static_assert(offsetof(ThreadData, pending_signals) == 16);
static_assert(offsetof(ThreadData, deferral_return) == 20);
static_assert(offsetof(ThreadData, date_text) == 24);
static_assert(offsetof(ThreadData, tm_buffer) == 28);
static_assert(offsetof(ThreadData, temp_name) == 32);
static_assert(offsetof(ThreadData, error_text_a) == 36);
static_assert(offsetof(ThreadData, error_text_b) == 40);
static_assert(offsetof(ThreadData, digit_buffer) == 44);
static_assert(offsetof(ThreadData, spare_buffer) == 48);
static_assert(offsetof(ThreadData, signal_actions) == 52);
static_assert(offsetof(ThreadData, stream_scratch) == 56);
static_assert(offsetof(ThreadData, reserved) == 60);
static_assert(offsetof(ThreadData, cxx_state) == 64);
static_assert(offsetof(ThreadData, errno_value) == 68);
static_assert(offsetof(ThreadData, doserrno_value) == 72);
static_assert(sizeof(ThreadData) == 76);

// The one block of the process and its process information record.
extern RuntimeGlobals runtime_globals;
extern ProcessInfo process_info;

// The calling thread's record, created on first use (never null).
ThreadData *_CrtGetLocalData();

// errno value 60: an operating system error whose code is in _doserrno.
inline constexpr int kErrnoOsError = 60;

// Stores errno 60 and the system's return code in the caller's record.
void set_os_error(std::uint32_t rc);
// Stores an errno value in the caller's record.
void set_errno(int value);

[[noreturn]] void _CrtInternalError(const char *function, unsigned line);

}  // namespace vrx

// Exported data of the runtime (runtime/exported_data.cpp): the pointer to
// the runtime block, the system's version and mode (set at start-up), and
// the time zone names.
VRX_DECLARE_EXPORTED_DATA(vrx::RuntimeGlobals *, _PGLOBAL_PTR);
VRX_DECLARE_EXPORTED_DATA(unsigned char, _osmajor);
VRX_DECLARE_EXPORTED_DATA(unsigned char, _osminor);
VRX_DECLARE_EXPORTED_DATA(unsigned char, _osmode);

#endif
