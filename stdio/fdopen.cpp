// _fdopen: a stream over a handle the program already has.
#include <vrxplat/vrxplat.h>

#include "io/handle_table.h"
#include "runtime/sys/sys.h"
#include "stdio/stdio_functions.h"
#include "stdio/stream_internal.h"

namespace vrx {

// Builds a stream on a handle the caller already owns. _fdopen parses the mode and checks the
// handle's access before it takes the list lock, then creates the record, queries the device, sets
// the position and allocates a buffer. A failure in the last two steps releases the record but not
// the handle.
bool stream_position_at_open(FILE *f);

FILE *_fdopen(int handle, const char *mode) {
    if (mode == nullptr) {
        set_errno(kErrBadMode);
        return nullptr;
    }
    OpenOptions options;
    if (!parse_mode(mode, &options)) return nullptr;
    if (options.kind == kKindMemory) {
        set_errno(kErrBadMode);
        return nullptr;
    }
    std::uint32_t state = 0;
    if (handle < 0 || _SysQueryFHState(static_cast<std::uint32_t>(handle), &state) != 0) {
        set_errno(kErrBadHandle);
        return nullptr;
    }
    std::uint32_t opened = state & 7;  // 0 read only, 1 write only, 2 read and write
    bool suits = false;
    switch (options.access) {
    case kAccessRead: suits = opened == 0 || opened == 2; break;
    case kAccessWrite:
    case kAccessAppend: suits = opened == 1 || opened == 2; break;
    // Update modes need both directions: a handle with state 0 or 1 is refused here, though either
    // one suits a plain read or write mode.
    default: suits = opened == 2; break;
    }
    if (!suits) {
        set_errno(kErrBadHandle);
        return nullptr;
    }
    LockGuard list(&runtime_globals.stream_list_lock, FatalSite::kFdopenListRelease);
    if (!list.held()) return nullptr;
    DdOptions dd;
    FILE *f = stream_create(options, &dd);
    if (f == nullptr) return nullptr;
    f->_kind = kKindFile;
    f->_handle = static_cast<std::uint32_t>(handle);
    stream_query_device(f);
    // Except on a device, this moves the handle's own file pointer, to the end for append and
    // otherwise to the start, wherever the program had left it.
    bool ok = stream_position_at_open(f) && stream_allocate_buffer(f);
    if (!ok) {
        f->_handle = 0xFFFFFFFFu;  // the program's handle stays open
        stream_release(f, false);
        return nullptr;
    }
    // _fileno puts the same mark into the handle's flags, so the state passes between stream and
    // handle in both directions.
    if (_get_handle_flags(handle) & kHandleCtrlZRemoved) f->_more_flags |= kMoreCtrlZHandled;
    return f;
}

}  // namespace vrx
