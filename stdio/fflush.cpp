// Flushing: one stream, every stream (fflush with a null argument), and
// _flushall.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"
#include "stdio/stream_internal.h"

namespace vrx {

int stream_flush(FILE *f) {
    if (f->status & kStatusError) {
        set_errno(kErrStreamError);
        return -1;
    }
    if (f->kind == kKindMemory) {
        stream_discard_input(f);
        f->last_op = kOpFlush;
        return 0;
    }
    if (f->last_op == kOpRead) {
        // Give the bytes read ahead back to the file, counting the carriage
        // returns that text translation actually dropped from them.
        if (!(f->flags & kFlagDevice)) {
            std::uint32_t back = stream_unread(f) + stream_removed_in_unread(f) + (f->lookahead != -1 ? 1 : 0);
            if (back != 0) {
                std::uint32_t pos = 0;
                std::uint32_t rc = _SysSetFilePtr(f->handle, -static_cast<std::int32_t>(back), PLAT_FILE_CURRENT, &pos);
                if (rc != 0) {
                    stream_fail_os(f, rc);
                    return -1;
                }
                f->position = pos;
            }
        }
        stream_discard_input(f);
    } else if (f->last_op == kOpWrite) {
        bool ok = stream_write_buffer(f);
        f->available = 0;
        if (!ok) return -1;
    }
    f->last_op = kOpFlush;
    return 0;
}

int fflush(FILE *f) {
    StreamListGuard list("fflush", 61, 74);
    if (f != nullptr) {
        StreamGuard guard(f, "fflush", 64);
        if (!guard.ok()) return -1;
        return stream_flush(f);
    }
    int result = 0;
    for (FILE *s = stream_list_head(); s != nullptr; s = s->next) {
        StreamGuard guard(s, "fflush", 70);
        if (!guard.ok() || stream_flush(s) != 0) result = -1;
    }
    return result;
}

int _flushall() {
    StreamListGuard list("_flushall", 80, 88);
    int visited = 0;
    for (FILE *s = stream_list_head(); s != nullptr; s = s->next) {
        StreamGuard guard(s, "_flushall", 84);
        if (!guard.ok()) return -1;
        stream_flush(s);
        ++visited;
    }
    return visited;
}

}  // namespace vrx
