// Flushing: one stream, every stream (fflush with a null argument), and
// _flushall.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"
#include "stdio/stdio_functions.h"
#include "stdio/stream_internal.h"

namespace vrx {

// Ends a stream's current run of reading or writing: pending output is written, and input read
// ahead is given back by moving the file pointer. stream_flush does this for one stream and takes
// no lock itself; fflush and _flushall take the list lock first and then each stream's lock.
int stream_flush(FILE *f) {
    if (f->_status & kStatusError) {
        set_errno(kErrStreamError);
        return -1;
    }
    if (f->_kind == kKindMemory) {
        stream_discard_input(f);
        f->_last_op = kOpFlush;
        return 0;
    }
    if (f->_last_op == kOpRead) {
        // Give the bytes read ahead back to the file, counting the carriage
        // returns that text translation actually dropped from them.
        if (!(f->_flags & kFlagDevice)) {
            // With 10 bytes unread, 2 carriage returns dropped from them and a lookahead byte
            // held, back is 13, and the seek goes 13 bytes towards the start.
            std::uint32_t back = stream_unread(f) + stream_removed_in_unread(f) + (f->_lookahead != -1 ? 1 : 0);
            if (back != 0) {
                std::uint32_t pos = 0;
                std::uint32_t rc = _SysSetFilePtr(f->_handle, -static_cast<std::int32_t>(back), PLAT_FILE_CURRENT, &pos);
                if (rc != 0) {
                    stream_fail_os(f, rc);
                    return -1;
                }
                f->_position = pos;
            }
        }
        stream_discard_input(f);
    } else if (f->_last_op == kOpWrite) {
        bool ok = stream_write_buffer(f);
        // Cleared on failure too, but then _last_op stays kOpWrite.
        f->_available = 0;
        if (!ok) return -1;
    }
    f->_last_op = kOpFlush;
    return 0;
}

int fflush(FILE *f) {
    LockGuard list(&runtime_globals.stream_list_lock, FatalSite::kFflushListRelease);
    if (!list.held()) return -1;
    if (f != nullptr) {
        LockGuard guard(stream_lock(f), FatalSite::kFflushRelease);
        if (!guard.held()) return -1;
        return stream_flush(f);
    }
    // A stream that fails does not stop the walk; the others are still flushed and the result is
    // -1.
    int result = 0;
    for (FILE *s = stream_list_head(); s != nullptr; s = s->_next) {
        LockGuard guard(stream_lock(s), FatalSite::kFflushEachRelease);
        if (!guard.held() || stream_flush(s) != 0) result = -1;
    }
    return result;
}

int _flushall() {
    LockGuard list(&runtime_globals.stream_list_lock, FatalSite::kFlushallListRelease);
    if (!list.held()) return -1;
    int visited = 0;
    for (FILE *s = stream_list_head(); s != nullptr; s = s->_next) {
        LockGuard guard(stream_lock(s), FatalSite::kFlushallRelease);
        if (!guard.held()) return -1;
        // The result is ignored, so the count includes streams whose flush failed.
        stream_flush(s);
        ++visited;
    }
    return visited;
}

}  // namespace vrx
