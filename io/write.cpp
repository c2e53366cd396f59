// _write: bytes to a handle; in text mode each line feed goes out as a
// carriage return and a line feed, through a 4,096-byte work area.
#include <vrxplat/vrxplat.h>

#include "io/handle_table.h"
#include "runtime/runtime_data.h"
#include "runtime/sys/sys.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

// Sends bytes to a handle through _SysWriteFile, directly in binary mode and by way of a temporary
// work area in text mode. An appending handle is first moved to the end of the file. The text loop
// then alternates between filling the area with expanded input and writing it out, until the input
// and any held-back line feed are gone. The area is allocated for each text call and freed on the
// one exit after the loop.
constexpr std::uint32_t kWorkArea = 4096;

}  // namespace

int _write(int fd, const void *buffer, unsigned count) {
    auto handle = static_cast<std::uint32_t>(fd);
    std::uint32_t flags = static_cast<std::uint32_t>(_get_handle_flags(fd));
    if ((flags & kHandleAppend) && !(flags & kHandleDevice)) {
        std::uint32_t pos = 0;
        std::uint32_t rc = _SysSetFilePtr(handle, 0, PLAT_FILE_END, &pos);
        // A handle that cannot seek is remembered as a device, so later appending writes skip the
        // seek.
        if (rc == PLAT_ERROR_SEEK_ON_DEVICE) {
            flags |= kHandleDevice;
            handle_table_set_flags(handle, flags);
        } else if (rc != 0) {
            io_set_error(rc);
            return -1;
        }
    }
    // As an int, a count of 0xFFFFFFFF would be -1, the error result.
    if (count == 0xFFFFFFFFu) count = 0xFFFFFFFEu;
    const auto *data = static_cast<const char *>(buffer);
    if (!(flags & kHandleText)) {
        std::uint32_t written = 0;
        std::uint32_t rc = _SysWriteFile(handle, data, count, &written);
        if (rc != 0) {
            io_set_error(rc);
            return -1;
        }
        return static_cast<int>(written);
    }
    void *memory = nullptr;
    std::uint32_t rc = _SysAllocMem(&memory, kWorkArea, kSysMemRead | kSysMemWrite | kSysMemCommit, 0);
    if (rc != 0) {
        io_set_error(rc);
        return -1;
    }
    auto *area = static_cast<char *>(memory);
    std::uint32_t fill = 0;
    bool pending_lf = false;  // a line feed whose carriage return filled the area
    // The result counts the caller's bytes, not the added carriage returns: "a\nb" sends 4 bytes
    // and returns 3.
    int result = static_cast<int>(count);
    std::uint32_t i = 0;
    while (i < count || pending_lf || fill != 0) {
        if (pending_lf) {
            area[fill++] = '\n';
            pending_lf = false;
        }
        while (i < count && fill < kWorkArea) {
            std::uint32_t room = kWorkArea - fill;
            std::uint32_t left = count - i;
            std::uint32_t span = left < room ? left : room;
            const auto *lf = static_cast<const char *>(memchr(data + i, '\n', span));
            std::uint32_t len = lf != nullptr ? static_cast<std::uint32_t>(lf - (data + i)) : span;
            memcpy(area + fill, data + i, len);
            fill += len;
            i += len;
            // With no line feed in the span, either the area is full or the input is used up, so a
            // write is due.
            if (lf == nullptr) break;
            ++i;
            area[fill++] = '\r';
            // The pair may straddle two writes: after 4,095 plain bytes the carriage return takes
            // the last place, and the line feed opens the next filling.
            if (fill < kWorkArea)
                area[fill++] = '\n';
            else
                pending_lf = true;
        }
        if (fill == kWorkArea || i >= count) {
            std::uint32_t written = 0;
            rc = fill != 0 ? _SysWriteFile(handle, area, fill, &written) : 0;
            if (rc != 0) {
                io_set_error(rc);
                result = -1;
                // Leaves by break, not return, so that the work area is still freed.
                break;
            }
            fill = 0;
            if (i >= count && !pending_lf) break;
        }
    }
    _SysFreeMem(memory);
    return result;
}

}  // namespace vrx
