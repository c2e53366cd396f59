// _mkdir, _rmdir and _chdir: making, removing and entering directories.
#include <vrxplat/vrxplat.h>

#include "io/file_system.h"
#include "runtime/sys/sys.h"

namespace vrx {

namespace {

int directory_result(std::uint32_t rc) {
    if (rc == 0) return 0;
    set_errno(rc == PLAT_ERROR_PATH_NOT_FOUND ? kErrFsNoEntry : kErrFsAccess);
    return -1;
}

}  // namespace

int _mkdir(const char *path) { return directory_result(_SysCreateDir(path)); }

int _rmdir(const char *path) { return directory_result(_SysRemoveDir(path)); }

// The directory becomes current on the drive the path names (the current
// drive without one); the current drive stays.
int _chdir(const char *path) {
    if (_SysSetCurrentDir(path) == 0) return 0;
    set_errno(kErrFsNoEntry);
    return -1;
}

}  // namespace vrx
