// _SysGetCurrentDir and _SysSetCurrentDir: the current directory of the
// current drive.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"
#include "runtime/sys/sys_logic.h"

namespace vrx {

std::uint32_t _SysSetCurrentDir(const char *path) { return DosSetCurrentDir(path); }

std::uint32_t _SysGetCurrentDir(char *buffer, std::uint32_t *size) {
    return sys::get_current_dir(
        buffer, size,
        [](std::uint32_t *drive) {
            std::uint32_t drive_map = 0;
            return DosQueryCurrentDisk(drive, &drive_map);
        },
        DosQueryCurrentDir);
}

}  // namespace vrx
