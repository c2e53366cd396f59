// _getcwd and _getdcwd: the current directory of the current drive or of a
// given one, as drive letter, colon, backslash and directory path.
#include <vrxplat/vrxplat.h>

#include "heap/heap.h"
#include "io/file_system.h"
#include "runtime/sys/sys.h"
#include "runtime/sys/sys_logic.h"

namespace vrx {

namespace {

int translate_failure(std::uint32_t rc) {
    if (rc == PLAT_ERROR_BUFFER_OVERFLOW)
        set_errno(kErrFsRange);
    else
        set_os_error(rc);
    return 0;
}

// query(buffer, size) writes the directory as _SysGetCurrentDir does.
template <class Query>
char *fetch_directory(char *buffer, int size, Query query) {
    if (buffer != nullptr) {
        std::uint32_t room = size < 0 ? 0 : static_cast<std::uint32_t>(size);
        std::uint32_t rc = query(buffer, &room);
        if (rc != 0) {
            translate_failure(rc);
            return nullptr;
        }
        return buffer;
    }
    std::uint32_t needed = 0;
    std::uint32_t rc = query(nullptr, &needed);
    if (rc != 0 && rc != PLAT_ERROR_BUFFER_OVERFLOW) {
        set_os_error(rc);
        return nullptr;
    }
    std::uint32_t room = size > 0 && static_cast<std::uint32_t>(size) > needed ? static_cast<std::uint32_t>(size) : needed;
    auto *area = static_cast<char *>(malloc(room));
    if (area == nullptr) {
        set_errno(kErrFsNoMemory);
        return nullptr;
    }
    rc = query(area, &room);
    if (rc != 0) {
        free(area);
        translate_failure(rc);
        return nullptr;
    }
    return area;
}

}  // namespace

char *_getcwd(char *buffer, int size) { return fetch_directory(buffer, size, _SysGetCurrentDir); }

// The drive's own current directory is asked for directly, so the process's
// current drive never changes, not even for a moment that other threads
// could see.
char *_getdcwd(int drive, char *buffer, int size) {
    auto query = [drive](char *area, std::uint32_t *room) {
        return sys::get_current_dir(
            area, room,
            [drive](std::uint32_t *number) {
                *number = static_cast<std::uint32_t>(drive);
                return drive >= 1 && drive <= 26 ? std::uint32_t{0} : std::uint32_t{PLAT_ERROR_INVALID_DRIVE};
            },
            DosQueryCurrentDir);
    };
    return fetch_directory(buffer, size, query);
}

}  // namespace vrx
