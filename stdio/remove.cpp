// remove and _unlink: a memory file or a disk file deleted by name.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"
#include "stdio/memory_file.h"
#include "stdio/stdio_functions.h"

namespace vrx {

// Deletes a file by name: remove resolves the path, searches the memory files under the list lock,
// and turns to the system only when none has the name. A memory file that a stream has open is
// refused with the sharing errno. set_file_name_error maps system return codes to errno for remove
// and for rename's disk files.
static_assert(PLAT_ERROR_FILE_NOT_FOUND == 2 && PLAT_ERROR_PATH_NOT_FOUND == 3 && PLAT_ERROR_ACCESS_DENIED == 5 &&
              PLAT_ERROR_NOT_SAME_DEVICE == 17 && PLAT_ERROR_SHARING_VIOLATION == 32 &&
              PLAT_ERROR_FILENAME_EXCED_RANGE == 206);

void set_file_name_error(std::uint32_t rc) {
    switch (rc) {
    case PLAT_ERROR_ACCESS_DENIED: set_errno(kErrAccessDenied); break;
    case PLAT_ERROR_FILE_NOT_FOUND:
    case PLAT_ERROR_PATH_NOT_FOUND:
    case PLAT_ERROR_FILENAME_EXCED_RANGE: set_errno(kErrNoSuchFile); break;
    case PLAT_ERROR_NOT_SAME_DEVICE: set_errno(kErrOtherDrive); break;
    case PLAT_ERROR_SHARING_VIOLATION: set_errno(kErrSharing); break;
    default: set_os_error(rc); break;
    }
}

int remove(const char *path) {
    if (path == nullptr || *path == 0) {
        set_errno(kErrNoSuchFile);
        return -1;
    }
    DdOptions dd;
    if (!parse_file_name(path, &dd)) return -1;
    int result = 0;
    {
        LockGuard list(&runtime_globals.file_name_lock, FatalSite::kRemoveListRelease);
        if (!list.held()) {
            free_dd_options(&dd);
            return -1;
        }
        if (MemoryFile *m = memory_file_find(dd.file_name)) {
            bool open;
            {
                LockGuard guard(&m->lock, FatalSite::kRemoveRelease);
                if (!guard.held()) {
                    free_dd_options(&dd);
                    return -1;
                }
                // Only the count is read under the file's lock, which must be let go before the
                // delete frees the record holding it. The list lock, still held, keeps a new open
                // from slipping in between.
                open = m->open_count != 0;
            }
            if (open) {
                set_errno(kErrSharing);
                result = -1;
            } else {
                memory_file_delete(m);
            }
        } else {
            // No memory file is involved from here on, so other threads need not wait for the list
            // during the system call.
            list.release();
            std::uint32_t rc = _SysDeleteFile(dd.file_name);
            if (rc != 0) {
                set_file_name_error(rc);
                result = -1;
            }
        }
    }
    free_dd_options(&dd);
    return result;
}

int _unlink(const char *path) { return remove(path); }

}  // namespace vrx
