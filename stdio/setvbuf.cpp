// setvbuf and setbuf: a stream's buffer and buffering mode.
#include "heap/heap.h"
#include "stdio/stdio_functions.h"
#include "stdio/stream_internal.h"

namespace vrx {

// Sets a stream's buffer and buffering mode before its first transfer. setvbuf checks the
// arguments, then under the stream's lock refuses memory streams and streams already used. The new
// buffer is obtained before the old one is dropped, so a failed call leaves the stream as it was.
// setbuf calls it with a default-sized full buffer, or with none, and ignores the result.
int setvbuf(FILE *f, char *buf, int mode, std::size_t size) {
    if (!stream_argument_ok(f)) return -1;
    if (mode != static_cast<int>(kBufferFull) && mode != static_cast<int>(kBufferLine) &&
        mode != static_cast<int>(kBufferNone)) {
        set_errno(kErrBadBufferMode);
        return -1;
    }
    if (mode != static_cast<int>(kBufferNone) && buf != nullptr && size == 0) {
        set_errno(kErrBufferNoSize);
        return -1;
    }
    LockGuard guard(stream_lock(f), FatalSite::kSetvbufRelease);
    if (!guard.held()) return -1;
    if (f->_kind == kKindMemory) {
        set_errno(kErrMemoryStream);
        return -1;
    }
    if (f->_last_op != kOpNone) {
        set_errno(kErrBufferAfterIo);
        return -1;
    }
    char *buffer = nullptr;
    std::uint32_t length = 0;
    bool supplied = false;
    // Without buffering, the caller's buffer and size are ignored and the stream ends up with a
    // null buffer of length 0.
    if (mode != static_cast<int>(kBufferNone)) {
        length = size != 0 ? static_cast<std::uint32_t>(size) : kDefaultBufferSize;
        if (buf != nullptr) {
            buffer = buf;
            supplied = true;
        } else {
            buffer = static_cast<char *>(malloc(length));
            if (buffer == nullptr) {
                set_errno(kErrNoMemory);
                return -1;
            }
        }
    }
    if (f->_buffer != nullptr && !(f->_flags & kFlagUserBuffer)) free(f->_buffer);
    free(f->_cr_marks);
    f->_cr_marks = nullptr;
    f->_removed_cr = 0;
    // The flag records who owns the buffer: one supplied by the caller must not be freed when it
    // is replaced or the stream is released.
    f->_flags = supplied ? (f->_flags | kFlagUserBuffer) : (f->_flags & static_cast<std::uint8_t>(~kFlagUserBuffer));
    f->_buffer = buffer;
    f->_cur = buffer;
    f->_buffering = static_cast<std::uint32_t>(mode);
    f->_buffer_size = length;
    f->_available = 0;
    f->_held = 0;
    return 0;
}

void setbuf(FILE *f, char *buf) {
    if (buf != nullptr)
        setvbuf(f, buf, static_cast<int>(kBufferFull), kDefaultBufferSize);
    else
        setvbuf(f, nullptr, static_cast<int>(kBufferNone), 0);
}

}  // namespace vrx
