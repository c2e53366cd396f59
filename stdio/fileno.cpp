// _fileno: a stream's handle, with the handle layer told the stream's text,
// append and end-of-file-mark state.
#include "io/handle_table.h"
#include "stdio/stdio_functions.h"
#include "stdio/stream_internal.h"

namespace vrx {

int _fileno(FILE *f) {
    if (!stream_argument_ok(f)) return -1;
    LockGuard guard(stream_lock(f), FatalSite::kFilenoRelease);
    if (!guard.held()) return -1;
    if (f->_kind == kKindMemory) {
        set_errno(kErrMemoryStream);
        return -1;
    }
    std::uint32_t flags = static_cast<std::uint32_t>(_get_handle_flags(static_cast<int>(f->_handle)));
    flags &= ~(kHandleText | kHandleAppend | kHandleCtrlZRemoved);
    if (f->_text) flags |= kHandleText;
    if (f->_access & kAccessAppend) flags |= kHandleAppend;
    if (f->_more_flags & kMoreCtrlZHandled) flags |= kHandleCtrlZRemoved;
    handle_table_set_flags(f->_handle, flags);
    return static_cast<int>(f->_handle);
}

}  // namespace vrx
