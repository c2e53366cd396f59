// _dup and _dup2: a second handle on an open file, with the first handle's
// flag word.
#include <vrxplat/vrxplat.h>

#include "io/handle_table.h"
#include "runtime/runtime_data.h"
#include "runtime/sys/sys.h"

namespace vrx {

namespace {

// Asks the system for a second handle, then copies the flag word across so both numbers are
// treated alike; system errors become errno here.
int dup_failure(std::uint32_t rc) {
    switch (rc) {
    case PLAT_ERROR_TOO_MANY_OPEN_FILES: set_errno(kErrTooManyFiles); break;
    case PLAT_ERROR_INVALID_HANDLE:
    case PLAT_ERROR_INVALID_TARGET_HANDLE: set_errno(kErrHandle); break;
    default: set_os_error(rc); break;
    }
    return -1;
}

}  // namespace

int _dup(int fd) {
    // All ones asks for a new handle, whose number comes back in target; _dup2 passes the wanted
    // number instead.
    std::uint32_t target = 0xFFFFFFFFu;
    std::uint32_t rc = _SysDupHandle(static_cast<std::uint32_t>(fd), &target);
    if (rc != 0) return dup_failure(rc);
    handle_table_set_flags(target, static_cast<std::uint32_t>(_get_handle_flags(fd)));
    return static_cast<int>(target);
}

int _dup2(int fd, int fd2) {
    // Without this test an fd2 of -1 would become all ones, the value _dup passes.
    if (fd2 < 0) {
        set_errno(kErrHandle);
        return -1;
    }
    std::uint32_t target = static_cast<std::uint32_t>(fd2);
    std::uint32_t rc = _SysDupHandle(static_cast<std::uint32_t>(fd), &target);
    if (rc != 0) return dup_failure(rc);
    handle_table_set_flags(target, static_cast<std::uint32_t>(_get_handle_flags(fd)));
    return 0;
}

}  // namespace vrx
