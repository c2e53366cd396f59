// _SysGetFileSize and _SysSetFileSize: the size of an open file.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"

namespace vrx {

std::uint32_t _SysSetFileSize(std::uint32_t handle, std::uint32_t size) { return DosSetFileSize(handle, size); }

std::uint32_t _SysGetFileSize(std::uint32_t handle, std::uint32_t *size) {
    plat_filestatus3 status;
    std::uint32_t rc = DosQueryFileInfo(handle, PLAT_FIL_STANDARD, &status, sizeof status);
    if (rc == 0) *size = status.file_size;
    return rc;
}

}  // namespace vrx
