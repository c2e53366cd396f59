// _fileno: a stream's handle, with the handle layer told the stream's text,
// append and end-of-file-mark state.
#include "io/handle_table.h"
#include "stdio/stream_internal.h"

namespace vrx {

int _fileno(FILE *f) {
    if (!stream_argument_ok(f)) return -1;
    StreamGuard guard(f, "fileno", 12);
    if (!guard.ok()) return -1;
    if (f->kind == kKindMemory) {
        set_errno(kErrMemoryStream);
        return -1;
    }
    std::uint32_t flags = static_cast<std::uint32_t>(_get_handle_flags(static_cast<int>(f->handle)));
    flags &= ~(kHandleText | kHandleAppend | kHandleCtrlZRemoved);
    if (f->text) flags |= kHandleText;
    if (f->access & kAccessAppend) flags |= kHandleAppend;
    if (f->more_flags & kMoreCtrlZHandled) flags |= kHandleCtrlZRemoved;
    handle_table_set_flags(f->handle, flags);
    return static_cast<int>(f->handle);
}

}  // namespace vrx
