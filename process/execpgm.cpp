// _execpgm: the one program start behind every spawn, exec and system.
#include "heap/heap.h"
#include "process/child_processes.h"
#include "runtime/runtime_data.h"
#include "runtime/sys/sys.h"
#include "stdio/stdio_functions.h"

namespace vrx {

namespace {

// Execution flags of the system's program start.
inline constexpr std::uint32_t kExecSynchronous = 0;
inline constexpr std::uint32_t kExecAsynchronousWithResult = 2;

void report_start_failure(std::uint32_t rc) {
    switch (rc) {
    case 11:   // not a program file
    case 191:  // invalid starting code segment
    case 192:  // invalid stack segment
    case 193:  // not a valid program file (what this host reports)
        set_errno(kErrnoNotAProgram);
        break;
    case 5: set_errno(kErrnoAccessDenied); break;
    case 8: set_errno(kErrnoNoMemory); break;
    case 89: set_errno(kErrnoNoProcessSlot); break;
    default: set_os_error(rc); break;
    }
}

}  // namespace

int _execpgm(int mode, char *name, char *arguments, const char *const *environment) {
    char *block = build_environment_block(environment);
    if (block == nullptr) {
        free(name);
        free(arguments);
        return -1;
    }
    // The program that takes this one's place writes after it: what this
    // one's streams hold goes out first.
    if (mode == kSpawnOverlay) _flushall();
    ResultCodes results = {0, 0};
    std::uint32_t flag = mode == kSpawnWait ? kExecSynchronous : kExecAsynchronousWithResult;
    std::uint32_t rc = _SysCreateProcess(flag, arguments, block, &results, name);
    free(name);
    free(arguments);
    free(block);
    if (rc != 0) {
        report_start_failure(rc);
        return -1;
    }
    if (mode == kSpawnOverlay) {
        // The new program runs on its own; this process ends without its exit
        // list.
        _fcloseall();
        _SysExitProcess(0);
    }
    if (mode == kSpawnWait)
        return results.termination_code != 0 ? kAbnormalEndResult : static_cast<int>(results.result_code);
    return static_cast<int>(results.termination_code);  // the child's process identifier
}

}  // namespace vrx
