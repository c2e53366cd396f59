// Closing streams: fclose, _fcloseall, and the close of one stream that
// freopen and termination share.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"
#include "stdio/memory_file.h"
#include "stdio/stdio_functions.h"
#include "stdio/stream_internal.h"

namespace vrx {

// The stream is released whatever fails: a stream whose data cannot be
// written (its error bit set, a full disk) is not kept open on that account,
// since nothing could ever close it.  A failure still makes the result -1.
int stream_close(FILE *f, bool keep_record) {
    int result = 0;
    if (f->_kind != kKindMemory) {
        if (f->_buffer != nullptr && f->_last_op == kOpWrite && !(f->_flags & kFlagRemoveAtClose) &&
            stream_flush(f) != 0)
            result = -1;
        if (f->_handle != 0xFFFFFFFFu) {
            std::uint32_t rc = _SysCloseFile(f->_handle);
            if (rc != 0) {
                stream_fail_os(f, rc);
                result = -1;
            }
            // Closed or not, the number is no longer this stream's.
            f->_handle = 0xFFFFFFFFu;
        }
        if ((f->_flags & kFlagRemoveAtClose) && f->_file_name != nullptr) {
            std::uint32_t rc = _SysForceDelete(f->_file_name);
            if (rc != 0) {
                stream_fail_os(f, rc);
                result = -1;
            }
            f->_flags &= static_cast<std::uint8_t>(~kFlagRemoveAtClose);
        }
    } else if (memory_stream_close(f) != 0) {
        result = -1;
    }
    stream_release(f, keep_record);
    return result;
}

int fclose(FILE *f) {
    if (!stream_argument_ok(f)) return -1;
    LockGuard list(&runtime_globals.stream_list_lock, FatalSite::kFcloseListRelease);
    if (!list.held()) return -1;
    if (!stream_in_list(f)) return -1;
    int result;
    {
        LockGuard guard(stream_lock(f), FatalSite::kFcloseRelease);
        if (!guard.held()) return -1;
        result = stream_close(f, true);
    }
    // The record goes after its lock is let go.
    stream_release(f, false);
    return result;
}

// Closes every stream but the standard ones, each under its own lock.  A
// failure does not stop the others from being closed.
int stream_close_all() {
    int closed = 0;
    bool failed = false;
    FILE *s = stream_list_head();
    while (s != nullptr) {
        FILE *next = s->_next;
        if (!(s->_flags & kFlagStandard)) {
            int rc;
            {
                LockGuard guard(stream_lock(s), FatalSite::kFcloseallRelease);
                rc = guard.held() ? stream_close(s, true) : -1;
            }
            stream_release(s, false);
            if (rc == 0)
                ++closed;
            else
                failed = true;
        }
        s = next;
    }
    return failed ? -1 : closed;
}

int _fcloseall() {
    LockGuard list(&runtime_globals.stream_list_lock, FatalSite::kFcloseallListRelease);
    if (!list.held()) return -1;
    return stream_close_all();
}

}  // namespace vrx
