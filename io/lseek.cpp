// _lseek, _tell and __eof: the position of a handle.
#include <vrxplat/vrxplat.h>

#include "io/handle_table.h"
#include "runtime/runtime_data.h"
#include "runtime/sys/sys.h"

namespace vrx {

namespace {

// Moves or queries the system's file pointer and turns its errors into errno. _tell and __eof
// share this translation, while _lseek has its own because a seek can also fail for a negative
// target or on a device.
void seek_error(std::uint32_t rc) {
    if (rc == PLAT_ERROR_INVALID_HANDLE)
        set_errno(kErrHandle);
    else
        set_os_error(rc);
}

}  // namespace

long _lseek(int fd, long offset, int origin) {
    if (origin < 0 || origin > 2) {
        set_errno(kErrInvalid);
        return -1;
    }
    auto handle = static_cast<std::uint32_t>(fd);
    std::uint32_t pos = 0;
    std::uint32_t rc = _SysSetFilePtr(handle, static_cast<std::int32_t>(offset), static_cast<std::uint32_t>(origin), &pos);
    if (rc == 0) return static_cast<long>(pos);
    if (rc == PLAT_ERROR_INVALID_HANDLE) {
        set_errno(kErrHandle);
    } else if (rc == PLAT_ERROR_NEGATIVE_SEEK) {
        // A target before the start of the file counts as a bad argument, like a bad origin.
        set_errno(kErrInvalid);
    } else {
        // The failed seek shows that the handle is a device, so that bit is added to its flag word
        // and the other bits stay.
        if (rc == PLAT_ERROR_SEEK_ON_DEVICE)
            handle_table_set_flags(handle, static_cast<std::uint32_t>(_get_handle_flags(fd)) | kHandleDevice);
        set_os_error(rc);
    }
    return -1;
}

long _tell(int fd) {
    std::uint32_t pos = 0;
    std::uint32_t rc = _SysSetFilePtr(static_cast<std::uint32_t>(fd), 0, PLAT_FILE_CURRENT, &pos);
    if (rc != 0) {
        seek_error(rc);
        return -1;
    }
    return static_cast<long>(pos);
}

int __eof(int fd) {
    auto handle = static_cast<std::uint32_t>(fd);
    std::uint32_t here = 0;
    std::uint32_t end = 0;
    std::uint32_t rc = _SysSetFilePtr(handle, 0, PLAT_FILE_CURRENT, &here);
    // Each step runs only if the one before succeeded, so rc holds the first failure.
    if (rc == 0) rc = _SysSetFilePtr(handle, 0, PLAT_FILE_END, &end);
    // At the end the pointer is already where it was, so nothing needs restoring.
    if (rc == 0 && here == end) return 1;
    // Goes back to the saved position: with here 100 and end 250, the pointer returns to 100. The
    // variable end only receives the new position.
    if (rc == 0) rc = _SysSetFilePtr(handle, static_cast<std::int32_t>(here), PLAT_FILE_BEGIN, &end);
    if (rc != 0) {
        seek_error(rc);
        return -1;
    }
    return 0;
}

}  // namespace vrx
