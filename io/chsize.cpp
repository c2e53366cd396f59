// _chsize and _filelength: the size of a handle's file.
#include <vrxplat/vrxplat.h>

#include "heap/heap.h"
#include "io/handle_table.h"
#include "runtime/runtime_data.h"
#include "runtime/sys/sys.h"

namespace vrx {

namespace {

void size_error(std::uint32_t rc) {
    switch (rc) {
    case PLAT_ERROR_ACCESS_DENIED:
    case PLAT_ERROR_INVALID_HANDLE: set_errno(kErrHandle); break;
    case PLAT_ERROR_LOCK_VIOLATION: set_errno(kErrAccess); break;
    case PLAT_ERROR_DISK_FULL: set_errno(kErrNoSpace); break;
    default: set_os_error(rc); break;
    }
}

// Writes `count` zero bytes from `zeros` in pieces of `piece` bytes.
std::uint32_t write_zeros(std::uint32_t handle, const char *zeros, std::uint32_t piece, std::uint32_t count) {
    while (count != 0) {
        std::uint32_t part = count < piece ? count : piece;
        std::uint32_t written = 0;
        std::uint32_t rc = _SysWriteFile(handle, zeros, part, &written);
        if (rc != 0) return rc;
        count -= part;
    }
    return 0;
}

}  // namespace

int _chsize(int fd, long size) {
    auto handle = static_cast<std::uint32_t>(fd);
    if (size < 0) {
        set_errno(kErrInvalid);
        return -1;
    }
    auto wanted = static_cast<std::uint32_t>(size);
    std::uint32_t here = 0;
    std::uint32_t current = 0;
    std::uint32_t rc = _SysSetFilePtr(handle, 0, PLAT_FILE_CURRENT, &here);
    if (rc == 0) rc = _SysGetFileSize(handle, &current);
    if (rc == 0 && wanted <= current) rc = _SysSetFileSize(handle, wanted);
    if (rc == 0 && wanted > current) {
        std::uint32_t pos = 0;
        rc = _SysSetFilePtr(handle, 0, PLAT_FILE_END, &pos);
        if (rc == 0) {
            std::uint32_t count = wanted - current;
            void *page = nullptr;
            if (_SysAllocMem(&page, 4096, kSysMemRead | kSysMemWrite | kSysMemCommit, 0) == 0) {
                rc = write_zeros(handle, static_cast<const char *>(page), 4096, count);
                _SysFreeMem(page);
            } else if (void *block = calloc(64, 1)) {
                rc = write_zeros(handle, static_cast<const char *>(block), 64, count);
                free(block);
            } else {
                static const char word[4] = {};
                rc = write_zeros(handle, word, 4, count);
            }
            std::uint32_t back = 0;
            std::uint32_t rc2 = _SysSetFilePtr(handle, static_cast<std::int32_t>(here), PLAT_FILE_BEGIN, &back);
            if (rc == 0) rc = rc2;
        }
    }
    if (rc != 0) {
        size_error(rc);
        return -1;
    }
    return 0;
}

long _filelength(int fd) {
    std::uint32_t size = 0;
    std::uint32_t rc = _SysGetFileSize(static_cast<std::uint32_t>(fd), &size);
    if (rc != 0) {
        if (rc == PLAT_ERROR_INVALID_HANDLE)
            set_errno(kErrHandle);
        else
            set_os_error(rc);
        return -1;
    }
    if (size > 0x7FFFFFFFu) {
        // A larger file than a long can give: not a negative length.
        set_os_error(PLAT_ERROR_INVALID_PARAMETER);
        return -1;
    }
    return static_cast<long>(size);
}

}  // namespace vrx
