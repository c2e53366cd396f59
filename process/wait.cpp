// _wait and _cwait: waiting for a child to end, with its status word (the
// exit code shifted left by 8, or the termination code of an abnormal end).
#include <vrxplat/vrxplat.h>

#include "process/child_processes.h"
#include "runtime/runtime_data.h"
#include "runtime/sys/sys.h"

namespace vrx {

namespace {

inline constexpr std::uint32_t kRcNoChildren = 128;
inline constexpr std::uint32_t kRcNoChildProcess = 184;

// Common end of both waits; *status is written only when the wait succeeded, so a failed one
// leaves the caller's word untouched.
int finish_wait(std::uint32_t rc, const ResultCodes &results, std::uint32_t pid, int *status) {
    if (rc != 0) {
        if (rc == kRcNoChildren || rc == kRcNoChildProcess)
            set_errno(kErrnoNoChild);
        else
            set_os_error(rc);
        return -1;
    }
    // An abnormal end returns -1 although the wait succeeded; errno tells it from a failed wait,
    // and status still gets the termination code's low byte.
    if (results.termination_code != 0) {
        if (status != nullptr) *status = static_cast<int>(results.termination_code & 0xFF);
        set_errno(kErrnoChildAbnormal);
        return -1;
    }
    // Exit code 3 is stored as 0x300, and 256 as 0 because only the low 8 bits are kept.
    if (status != nullptr) *status = static_cast<int>((results.result_code & 0xFF) << 8);
    return static_cast<int>(pid);
}

}  // namespace

int _wait(int *status) {
    ResultCodes results = {0, 0};
    std::uint32_t pid = 0;
    // The cast relies on ResultCodes having the layout of plat_resultcodes.
    std::uint32_t rc = DosWaitChild(PLAT_DCWA_PROCESS, PLAT_DCWW_WAIT,
                                    reinterpret_cast<plat_resultcodes *>(&results), &pid, 0);
    return finish_wait(rc, results, pid, status);
}

int _cwait(int *status, int pid, int action) {
    if (action != PLAT_DCWA_PROCESS && action != PLAT_DCWA_PROCESSTREE) {
        set_errno(kErrnoInvalid);
        return -1;
    }
    ResultCodes results = {0, 0};
    std::uint32_t ended = 0;
    std::uint32_t rc = _SysWaitProcess(static_cast<std::uint32_t>(action), &results, &ended,
                                       static_cast<std::uint32_t>(pid));
    // The process reported in ended, not the requested pid, becomes the return value.
    return finish_wait(rc, results, ended, status);
}

}  // namespace vrx
