// _SysGetCurrentDrive and _SysSetDefaultDisk: the current drive.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"

namespace vrx {

std::uint32_t _SysGetCurrentDrive(std::uint32_t *drive) {
    std::uint32_t drive_map = 0;
    return DosQueryCurrentDisk(drive, &drive_map);
}

std::uint32_t _SysSetDefaultDisk(std::uint32_t drive) { return DosSetDefaultDisk(drive); }

}  // namespace vrx
