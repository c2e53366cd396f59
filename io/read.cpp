// _read: bytes from a handle; in text mode carriage returns are removed and
// a Ctrl-Z ends input from a device and is dropped at the end of a file.
#include <vrxplat/vrxplat.h>

#include "io/handle_table.h"
#include "runtime/runtime_data.h"
#include "runtime/sys/sys.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

// Reads through _SysReadFile and, for a handle flagged as text, filters the bytes inside the
// caller's own buffer. The flag word from the handle table picks the path: without the text flag
// one read is returned unchanged, otherwise reads repeat until one leaves bytes to return, finds
// the end or fails. A Ctrl-Z found on the way is noted in the table, where later calls on the
// handle find it.
constexpr char kCtrlZ = 26;
constexpr char kCr = '\r';

// Moves back one byte, keeping errno as it was.
bool step_back(std::uint32_t handle) {
    std::uint32_t pos = 0;
    return _SysSetFilePtr(handle, -1, PLAT_FILE_CURRENT, &pos) == 0;
}

}  // namespace

int _read(int fd, void *buffer, unsigned count) {
    auto handle = static_cast<std::uint32_t>(fd);
    std::uint32_t flags = static_cast<std::uint32_t>(_get_handle_flags(fd));
    auto *data = static_cast<char *>(buffer);
    if (!(flags & kHandleText)) {
        std::uint32_t got = 0;
        std::uint32_t rc = _SysReadFile(handle, data, count, &got);
        if (rc != 0) {
            io_set_error(rc);
            return -1;
        }
        return static_cast<int>(got);
    }
    // Once a device has delivered its Ctrl-Z, text reads report the end without asking the device
    // again.
    if (flags & kHandleCtrlZRead) return 0;
    for (;;) {
        std::uint32_t got = 0;
        std::uint32_t rc = _SysReadFile(handle, data, count, &got);
        if (rc != 0) {
            io_set_error(rc);
            return -1;
        }
        if (got == 0) return 0;
        if (data[got - 1] == kCtrlZ && !(flags & (kHandleDevice | kHandleCtrlZRemoved))) {
            bool drop = true;
            // A Ctrl-Z counts as final only if nothing follows it. A short read settles that; a
            // full one needs a probe of one byte, and a byte found there keeps the Ctrl-Z as data
            // and is given back by moving the position.
            if (got == count) {
                char scratch = 0;
                std::uint32_t more = 0;
                rc = _SysReadFile(handle, &scratch, 1, &more);
                if (rc != 0) {
                    io_set_error(rc);
                    return -1;
                }
                if (more == 1) {
                    drop = false;
                    if (!step_back(handle)) return -1;
                }
            }
            if (drop) {
                --got;
                flags |= kHandleCtrlZDropped;
                handle_table_set_flags(handle, flags);
            }
            // Leaves at least one byte for the data[got - 1] test below.
            if (got == 0) return 0;
        }
        if (flags & kHandleDevice) {
            auto *z = static_cast<char *>(memchr(data, kCtrlZ, got));
            if (z != nullptr) {
                flags |= kHandleCtrlZRead;
                handle_table_set_flags(handle, flags);
                got = static_cast<std::uint32_t>(z - data);
                if (got == 0) return 0;
            }
        }
        bool ended_with_cr = data[got - 1] == kCr;
        // Remove every carriage return in place.
        std::uint32_t out = 0;
        // Runs between carriage returns slide down over the gaps, with memmove because source and
        // target can overlap: "a\rb\r\n" is 5 bytes read and becomes "ab\n", so out is 3.
        const char *p = data;
        const char *end = data + got;
        while (p < end) {
            const auto *cr = static_cast<const char *>(memchr(p, kCr, static_cast<std::size_t>(end - p)));
            const char *stop = cr != nullptr ? cr : end;
            std::uint32_t len = static_cast<std::uint32_t>(stop - p);
            if (data + out != p) memmove(data + out, p, len);
            out += len;
            p = stop + (cr != nullptr ? 1 : 0);
        }
        if (ended_with_cr && out != 0 && !(flags & kHandleDevice)) {
            // The carriage return is read again by the next call.
            step_back(handle);
        }
        // A read of nothing but carriage returns goes round again, since returning 0 would look
        // like the end of the file.
        if (out != 0) return static_cast<int>(out);
    }
}

}  // namespace vrx
