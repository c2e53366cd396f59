// _fullpath: the fully qualified form of a path, with backslashes.
#include <vrxplat/vrxplat.h>

#include "heap/heap.h"
#include "io/file_system.h"
#include "runtime/sys/sys.h"

namespace vrx {

char *_fullpath(char *buffer, const char *path, std::size_t size) {
    if (path == nullptr) path = ".";
    // The copy, with room for the "." a bare drive gets.
    char copy[kMaxPath + 1];
    std::size_t length = 0;
    bool last_is_separator = false;
    bool last_is_colon = false;
    bool before_last_ends_part = false;  // the character before the last is a separator or a colon
    for (const char *p = path; *p != '\0';) {
        int bytes = path_char_length(p);
        if (bytes == 0) {
            set_errno(kErrFsBadChar);
            return nullptr;
        }
        if (length + static_cast<std::size_t>(bytes) >= kMaxPath) {
            set_errno(kErrFsRange);
            return nullptr;
        }
        before_last_ends_part = last_is_separator || last_is_colon;
        last_is_separator = bytes == 1 && is_path_separator(*p);
        last_is_colon = bytes == 1 && *p == ':';
        for (int i = 0; i < bytes; ++i) copy[length++] = *p++;
    }
    if (last_is_separator && !before_last_ends_part)
        --length;  // "dir\" is the directory itself; "C:\" and "\\" keep theirs
    else if (last_is_colon)
        copy[length++] = '.';  // a drive alone is its current directory
    copy[length] = '\0';

    char *allocated = nullptr;
    if (buffer == nullptr) {
        allocated = static_cast<char *>(malloc(kMaxPath));
        if (allocated == nullptr) {
            set_errno(kErrFsNoMemory);
            return nullptr;
        }
        buffer = allocated;
        size = kMaxPath;
    }
    std::uint32_t room = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(size);
    std::uint32_t rc = _SysGetFullPathname(copy, room, buffer);
    if (rc != 0) {
        // The buffer this call allocated goes back: the caller never sees it.
        free(allocated);
        if (rc == PLAT_ERROR_BUFFER_OVERFLOW)
            set_errno(kErrFsRange);
        else
            set_os_error(rc);
        return nullptr;
    }
    for (char *p = buffer; *p != '\0';) {
        int bytes = path_char_length(p);
        if (bytes == 0) {
            free(allocated);
            set_errno(kErrFsBadChar);
            return nullptr;
        }
        if (bytes == 1 && *p == '/') *p = '\\';
        p += bytes;
    }
    return buffer;
}

}  // namespace vrx
