// _chmod: makes a file read-only or writable.
#include <vrxplat/vrxplat.h>

#include "io/file_system.h"
#include "io/handle_table.h"
#include "runtime/sys/sys.h"

namespace vrx {

int _chmod(const char *path, int mode) {
    if (mode != kPermitWrite && mode != kPermitRead && mode != (kPermitRead | kPermitWrite)) {
        set_errno(kErrFsInvalid);
        return -1;
    }
    std::uint32_t attributes = 0;
    std::uint32_t rc = _SysGetPathAttr(path, &attributes);
    if (rc != 0) {
        if (rc == PLAT_ERROR_FILE_NOT_FOUND)
            set_errno(kErrFsNoEntry);
        else
            set_os_error(rc);
        return -1;
    }
    if (mode == kPermitRead)
        attributes |= PLAT_FILE_READONLY;
    else
        attributes &= ~static_cast<std::uint32_t>(PLAT_FILE_READONLY);
    rc = _SysSetPathAttr(path, attributes);
    if (rc != 0) {
        set_os_error(rc);
        return -1;
    }
    return 0;
}

}  // namespace vrx
