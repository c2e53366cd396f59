// _access: whether a path exists, or may be opened for reading, writing or
// both.
#include <vrxplat/vrxplat.h>

#include "io/file_system.h"
#include "runtime/sys/sys.h"

namespace vrx {

int _access(const char *path, int mode) {
    std::uint32_t access;
    switch (mode) {
    case 0:
        if (_SysFileExist(path) == 0) return 0;
        set_errno(kErrFsNoEntry);
        return -1;
    case 2: access = PLAT_OPEN_ACCESS_WRITEONLY; break;
    case 4: access = PLAT_OPEN_ACCESS_READONLY; break;
    case 6: access = PLAT_OPEN_ACCESS_READWRITE; break;
    default: set_errno(kErrFsInvalid); return -1;
    }
    // Opened as it is and closed at once; deny-none, so that an open handle
    // of the program's own does not make the answer wrong.
    std::uint32_t handle = 0;
    std::uint32_t action = 0;
    std::uint32_t rc = _SysOpenFile(PLAT_OPEN_ACTION_OPEN_IF_EXISTS | PLAT_OPEN_ACTION_FAIL_IF_NEW,
                                    access | PLAT_OPEN_SHARE_DENYNONE, 0, path, &handle, &action);
    if (rc == 0) {
        _SysCloseFile(handle);
        return 0;
    }
    switch (rc) {
    case PLAT_ERROR_FILE_NOT_FOUND:
    case PLAT_ERROR_PATH_NOT_FOUND:
    case PLAT_ERROR_OPEN_FAILED:
    case PLAT_ERROR_INVALID_NAME: set_errno(kErrFsNoEntry); break;
    case PLAT_ERROR_ACCESS_DENIED:
    case PLAT_ERROR_SHARING_VIOLATION: set_errno(kErrFsAccess); break;
    default: set_os_error(rc); break;
    }
    return -1;
}

}  // namespace vrx
