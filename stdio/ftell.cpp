// ftell and fgetpos: where a stream is.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"
#include "stdio/memory_file.h"
#include "stdio/stdio_functions.h"
#include "stdio/stream_internal.h"

namespace vrx {

namespace {

// Works out the caller's position from the handle's, which differs by what the stream holds:
// unwritten output is added, while unread input and pushed-back characters are subtracted. ftell
// returns the result and fgetpos stores it, except that a memory stream's record is filled by
// memory_stream_getpos.
long tell(FILE *f) {
    if (!stream_can_position(f)) return -1;
    if (f->_kind == kKindMemory) return memory_stream_tell(f);
    // Appended output lands at the end of the file, so the count starts there; this moves the
    // handle too.
    std::uint32_t origin = (f->_access & kAccessAppend) && f->_last_op == kOpWrite ? PLAT_FILE_END : PLAT_FILE_CURRENT;
    std::uint32_t here = 0;
    std::uint32_t rc = _SysSetFilePtr(f->_handle, 0, origin, &here);
    if (rc != 0) {
        set_os_error(rc);
        return -1;
    }
    long long pos = here;
    if (f->_last_op == kOpWrite && f->_buffer != nullptr) {
        // In text mode each held newline counts as two bytes: with the handle at 100 and "ab\n"
        // held, the result is 104.
        pos += f->_held;
        if (f->_text)
            for (std::uint32_t i = 0; i < f->_held; ++i) pos += f->_buffer[i] == '\n';
    } else if (f->_last_op == kOpRead) {
        // Both terms are subtracted: handle at 512, 100 unread and 3 removed gives 409.
        if (f->_buffer != nullptr) pos -= static_cast<long long>(stream_unread(f)) + stream_removed_in_unread(f);
        pos -= f->_pushback_count;
        if (f->_lookahead != -1) pos -= 1;
        if (pos < 0) {
            set_errno(kErrPositionRange);
            return -1;
        }
    } else {
        pos -= f->_pushback_count;
        if (f->_lookahead != -1) pos -= 1;
        if (pos < 0) {
            set_errno(kErrPositionRange);
            return -1;
        }
    }
    return static_cast<long>(pos);
}

}  // namespace

long ftell(FILE *f) {
    if (!stream_argument_ok(f)) return -1;
    LockGuard guard(stream_lock(f), FatalSite::kFtellRelease);
    if (!guard.held()) return -1;
    return tell(f);
}

int fgetpos(FILE *f, StreamPosition *pos) {
    if (!stream_argument_ok(f)) return -1;
    LockGuard guard(stream_lock(f), FatalSite::kFgetposRelease);
    if (!guard.held()) return -1;
    if (f->_kind == kKindMemory) {
        if (!stream_can_position(f)) return -1;
        return memory_stream_getpos(f, pos);
    }
    long at = tell(f);
    // A failed tell stores 0xFFFFFFFF, which fsetpos refuses as negative for a file.
    pos->_position = static_cast<std::uint32_t>(at);
    pos->_block_offset = 0;
    return at < 0 ? -1 : 0;
}

}  // namespace vrx
