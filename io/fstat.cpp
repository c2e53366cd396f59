// __fstat and _fstat: the status of an open handle.
#include <vrxplat/vrxplat.h>

#include "io/file_system.h"
#include "io/file_times.h"
#include "runtime/sys/sys.h"

namespace vrx {

// Asks the system for the handle's type first, since that decides where the rest of the record
// comes from. A device gets its permissions from its open state; a plain file gets permissions,
// size and times from the file information, with the times converted from packed form. Other types
// are refused with the bad handle errno.
int __fstat(int handle, StatRecord *record) {
    std::uint32_t type = 0;
    if (record == nullptr || _SysQueryHType(static_cast<std::uint32_t>(handle), &type) != 0) {
        set_errno(kErrFsHandle);
        return -1;
    }
    record->st_mode = 0;
    record->st_ino = 0;
    record->st_uid = 0;
    record->st_gid = 0;
    record->st_dev = 0;
    record->st_rdev = 0;
    if (type == PLAT_HANDTYPE_DEVICE) {
        // The permissions follow the share mode the handle was opened with.
        unsigned short mode = kModeCharDevice;
        std::uint32_t state = 0;
        // If the state cannot be read, the device is still reported, just without permission bits.
        if (_SysQueryFHState(static_cast<std::uint32_t>(handle), &state) == 0) {
            switch (state & 0x70) {
            case PLAT_OPEN_SHARE_DENYNONE: mode |= kModeRead | kModeWrite; break;
            case PLAT_OPEN_SHARE_DENYREAD: mode |= kModeWrite; break;
            case PLAT_OPEN_SHARE_DENYWRITE: mode |= kModeRead; break;
            default: break;
            }
        }
        // The device path ends here and leaves link count, size and times as the caller had them.
        record->st_mode = mode;
        return 0;
    }
    plat_filestatus3 status;
    if (type != PLAT_HANDTYPE_FILE ||
        DosQueryFileInfo(static_cast<std::uint32_t>(handle), PLAT_FIL_STANDARD, &status, sizeof status) != 0) {
        set_errno(kErrFsHandle);
        return -1;
    }
    // Read permission is always given; only the read-only attribute withholds write.
    unsigned short mode = kModeRegular | kModeRead;
    if (!(status.attributes & PLAT_FILE_READONLY)) mode |= kModeWrite;
    record->st_mode = mode;
    record->st_nlink = 1;
    record->st_size = static_cast<long>(status.file_size);
    record->access_time = file_time_to_calendar(status.date_last_access, status.time_last_access);
    record->write_time = file_time_to_calendar(status.date_last_write, status.time_last_write);
    record->creation_time = file_time_to_calendar(status.date_creation, status.time_creation);
    return 0;
}

int _fstat(int handle, StatRecordCompat *record) {
    // Zeroed first because the conversion below runs even when __fstat fails or skips fields for a
    // device.
    StatRecord full{};
    int result = __fstat(handle, &full);
    if (record != nullptr) stat_to_compat(full, record);
    return result;
}

}  // namespace vrx
