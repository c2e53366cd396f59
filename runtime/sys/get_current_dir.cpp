// Deleting, copying, directories and drives.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"
#include "runtime/sys/sys_logic.h"

namespace vrx {

std::uint32_t _SysDeleteFile(const char *path) { return DosDelete(path); }

std::uint32_t _SysForceDelete(const char *path) { return DosForceDelete(path); }

std::uint32_t _SysCopyFile(const char *source, const char *target, std::uint32_t option) {
    return DosCopy(source, target, option);
}

std::uint32_t _SysCreateDir(const char *path) { return DosCreateDir(path, nullptr); }

std::uint32_t _SysRemoveDir(const char *path) { return DosDeleteDir(path); }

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

std::uint32_t _SysGetCurrentDrive(std::uint32_t *drive) {
    std::uint32_t drive_map = 0;
    return DosQueryCurrentDisk(drive, &drive_map);
}

std::uint32_t _SysSetDefaultDisk(std::uint32_t drive) { return DosSetDefaultDisk(drive); }

std::uint32_t _SysSearchPath(std::uint32_t control, const char *path_or_variable, const char *name,
                             char *buffer, std::uint32_t size) {
    return DosSearchPath(control, path_or_variable, name, buffer, size);
}

}  // namespace vrx
