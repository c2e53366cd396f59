// Closing streams: fclose, _fcloseall, and the close of one stream that
// freopen and termination share.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"
#include "stdio/stream_internal.h"

namespace vrx {

// The stream is released whatever fails: a stream whose data cannot be
// written (its error bit set, a full disk) is not kept open on that account,
// since nothing could ever close it.  A failure still makes the result -1.
int stream_close(FILE *f, bool keep_record) {
    int result = 0;
    if (f->kind != kKindMemory) {
        if (f->buffer != nullptr && f->last_op == kOpWrite && !(f->flags & kFlagRemoveAtClose) &&
            stream_flush(f) != 0)
            result = -1;
        if (f->handle != 0xFFFFFFFFu) {
            std::uint32_t rc = _SysCloseFile(f->handle);
            if (rc != 0) {
                stream_fail_os(f, rc);
                result = -1;
            }
            // Closed or not, the number is no longer this stream's.
            f->handle = 0xFFFFFFFFu;
        }
        if ((f->flags & kFlagRemoveAtClose) && f->file_name != nullptr) {
            std::uint32_t rc = _SysForceDelete(f->file_name);
            if (rc != 0) {
                stream_fail_os(f, rc);
                result = -1;
            }
            f->flags &= static_cast<std::uint8_t>(~kFlagRemoveAtClose);
        }
    }
    stream_release(f, keep_record);
    return result;
}

int fclose(FILE *f) {
    if (!stream_argument_ok(f)) return -1;
    StreamListGuard list("fclose", 46, 58);
    if (!stream_in_list(f)) return -1;
    int result;
    {
        StreamGuard guard(f, "fclose", 50);
        if (!guard.ok()) return -1;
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
        FILE *next = s->next;
        if (!(s->flags & kFlagStandard)) {
            int rc;
            {
                StreamGuard guard(s, "_fcloseall", 74);
                rc = guard.ok() ? stream_close(s, true) : -1;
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
    StreamListGuard list("_fcloseall", 90, 92);
    return stream_close_all();
}

}  // namespace vrx
