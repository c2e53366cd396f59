// _chdrive and _getdrive: the current drive (1 for A).
#include "io/file_system.h"
#include "runtime/sys/sys.h"

namespace vrx {

int _chdrive(int drive) {
    std::uint32_t rc = _SysSetDefaultDisk(static_cast<std::uint32_t>(drive));
    if (rc == 0) return 0;
    set_os_error(rc);
    return -1;
}

int _getdrive() {
    std::uint32_t drive = 0;
    std::uint32_t rc = _SysGetCurrentDrive(&drive);
    if (rc == 0) return static_cast<int>(drive);
    set_os_error(rc);
    return -1;
}

}  // namespace vrx
