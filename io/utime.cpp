// __utime and _utime: a file's access and modification times.
#include <vrxplat/vrxplat.h>

#include "io/file_system.h"
#include "io/file_times.h"
#include "runtime/sys/sys.h"
#include "time/time_functions.h"

namespace vrx {

namespace {

// Sets a file's times by opening it, rewriting its standard status information and closing it
// again. __utime converts both times first, then reads the status, replaces the access and write
// stamps and stores the whole record. _utime only widens its long times and calls __utime.
// Failures of the system calls end in fail_with, which turns the code into errno and returns -1.
int fail_with(std::uint32_t rc) {
    if (rc == PLAT_ERROR_OPEN_FAILED) rc = PLAT_ERROR_FILE_NOT_FOUND;
    if (rc == PLAT_ERROR_TOO_MANY_OPEN_FILES) {
        set_errno(kErrFsTooManyFiles);
    } else if (rc == PLAT_ERROR_FILE_NOT_FOUND) {
        set_errno(kErrFsNoEntry);
    } else {
        // Only codes without an errno value of their own land here, so the system's code is kept
        // beside the general one.
        set_errno(kErrFsAccess);
        _CrtGetLocalData()->doserrno_value = rc;
    }
    return -1;
}

}  // namespace

// A time whose local year the file system's 7-bit year field cannot hold
// (before 1980, after 2107) is refused with errno 36 before the file is
// touched: stored, it would come back as another year.
int __utime(const char *path, UtimeRecord *times) {
    double access;
    double modification;
    if (times == nullptr) {
        // One reading of the clock serves both, so the two times are equal.
        access = modification = __time(nullptr);
    } else {
        access = times->actime;
        modification = times->modtime;
    }
    std::uint16_t access_date, access_time, write_date, write_time;
    if (!calendar_to_file_time(access, &access_date, &access_time) ||
        !calendar_to_file_time(modification, &write_date, &write_time)) {
        set_errno(kErrFsInvalid);
        return -1;
    }
    std::uint32_t handle = 0;
    std::uint32_t action = 0;
    // The open fails for a missing file instead of creating one, and shuts out other readers and
    // writers until the close.
    std::uint32_t rc = _SysOpenFile(PLAT_OPEN_ACTION_OPEN_IF_EXISTS | PLAT_OPEN_ACTION_FAIL_IF_NEW,
                                    PLAT_OPEN_ACCESS_WRITEONLY | PLAT_OPEN_SHARE_DENYREADWRITE, 0, path, &handle,
                                    &action);
    if (rc != 0) return fail_with(rc);
    plat_filestatus3 status;
    // The set call below takes the whole record, so the current values are fetched first;
    // otherwise the fields not assigned here would be written back uninitialised.
    rc = DosQueryFileInfo(handle, PLAT_FIL_STANDARD, &status, sizeof status);
    if (rc == 0) {
        status.date_last_access = access_date;
        status.time_last_access = access_time;
        status.date_last_write = write_date;
        status.time_last_write = write_time;
        rc = DosSetFileInfo(handle, PLAT_FIL_STANDARD, &status, sizeof status);
    }
    // The handle is closed even after a failure, and an earlier error takes precedence over one
    // from the close.
    std::uint32_t close_rc = _SysCloseFile(handle);
    if (rc == 0) rc = close_rc;
    return rc == 0 ? 0 : fail_with(rc);
}

int _utime(const char *path, UtimeRecordCompat *times) {
    if (times == nullptr) return __utime(path, nullptr);
    UtimeRecord full{static_cast<double>(times->actime), static_cast<double>(times->modtime)};
    return __utime(path, &full);
}

}  // namespace vrx
