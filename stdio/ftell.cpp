// ftell and fgetpos: where a stream is.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"
#include "stdio/stream_internal.h"

namespace vrx {

namespace {

long tell(FILE *f) {
    if (f->status & kStatusError) {
        set_errno(kErrStreamError);
        return -1;
    }
    if (f->flags & kFlagDevice) {
        set_errno(kErrSeekDevice);
        return -1;
    }
    if (f->kind == kKindMemory) {
        set_errno(kErrMemoryStream);
        return -1;
    }
    std::uint32_t origin = (f->access & kAccessAppend) && f->last_op == kOpWrite ? PLAT_FILE_END : PLAT_FILE_CURRENT;
    std::uint32_t here = 0;
    std::uint32_t rc = _SysSetFilePtr(f->handle, 0, origin, &here);
    if (rc != 0) {
        set_os_error(rc);
        return -1;
    }
    long long pos = here;
    if (f->last_op == kOpWrite && f->buffer != nullptr) {
        pos += f->held;
        if (f->text)
            for (std::uint32_t i = 0; i < f->held; ++i) pos += f->buffer[i] == '\n';
    } else if (f->last_op == kOpRead) {
        if (f->buffer != nullptr) pos -= static_cast<long long>(stream_unread(f)) + stream_removed_in_unread(f);
        pos -= f->pushback_count;
        if (f->lookahead != -1) pos -= 1;
        if (pos < 0) {
            set_errno(kErrPositionRange);
            return -1;
        }
    } else {
        pos -= f->pushback_count;
        if (f->lookahead != -1) pos -= 1;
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
    StreamGuard guard(f, "ftell", 62);
    if (!guard.ok()) return -1;
    return tell(f);
}

int fgetpos(FILE *f, StreamPosition *pos) {
    if (!stream_argument_ok(f)) return -1;
    StreamGuard guard(f, "fgetpos", 70);
    if (!guard.ok()) return -1;
    long at = tell(f);
    pos->position = static_cast<std::uint32_t>(at);
    pos->block = 0;
    return at < 0 ? -1 : 0;
}

}  // namespace vrx
