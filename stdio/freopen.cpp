// freopen: a stream record opened again on another file, or on the same one
// in another mode.
#include <vrxplat/vrxplat.h>

#include "heap/heap.h"
#include "runtime/sys/sys.h"
#include "stdio/memory_file.h"
#include "stdio/stdio_functions.h"
#include "stdio/stream_internal.h"
#include "string/string_functions.h"

namespace vrx {

bool stream_position_at_open(FILE *f);

namespace {

// A standard stream still on its inherited handle changes its mode in place.
FILE *change_mode(FILE *f, const OpenOptions &options) {
    if (options.access != f->_access || options.kind == kKindMemory) {
        set_errno(kErrBadMode);
        return nullptr;
    }
    if (f->_last_op == kOpWrite && stream_flush(f) != 0) return nullptr;
    stream_release(f, true);
    DdOptions none;
    stream_fill(f, options, &none);
    f->_kind = kKindFile;
    stream_query_device(f);
    if (!stream_allocate_buffer(f)) return nullptr;
    return f;
}

// Closes the stream's file and opens the new one in the same record; the
// new handle takes the old handle's number when that can be had.
FILE *reopen(FILE *f, const OpenOptions &options, DdOptions *dd) {
    std::uint32_t old_handle = f->_handle;
    std::uint32_t state = 0;
    bool keep_number = f->_kind == kKindFile && options.kind != kKindMemory && old_handle != 0xFFFFFFFFu &&
                       _SysQueryFHState(old_handle, &state) == 0;
    stream_close(f, true);
    free(f->_dd_name);
    free(f->_file_name);
    f->_dd_name = nullptr;
    f->_file_name = nullptr;
    stream_fill(f, options, dd);
    if (f->_kind == kKindUndecided) f->_kind = memory_file_listed(f->_file_name) ? kKindMemory : kKindFile;
    if (f->_kind == kKindMemory) return memory_stream_open(f) ? f : nullptr;
    bool no_inherit = keep_number ? (state & PLAT_OPEN_FLAGS_NOINHERIT) != 0 : true;
    if (!stream_open_file(f, dd->share, (dd->flags & 1) != 0, no_inherit)) return nullptr;
    if (keep_number && f->_handle != old_handle) {
        std::uint32_t target = old_handle;
        if (_SysDupHandle(f->_handle, &target) == 0) {
            _SysCloseFile(f->_handle);
            f->_handle = old_handle;
        }
    }
    if (!stream_allocate_buffer(f)) {
        _SysCloseFile(f->_handle);
        f->_handle = 0xFFFFFFFFu;
        return nullptr;
    }
    return f;
}

}  // namespace

FILE *freopen(const char *name, const char *mode, FILE *f) {
    if (f == nullptr) {
        set_errno(kErrNullStream);
        return nullptr;
    }
    if (name == nullptr) {
        set_errno(kErrBadName);
        return nullptr;
    }
    if (mode == nullptr) {
        set_errno(kErrBadMode);
        return nullptr;
    }
    LockGuard list(&runtime_globals.stream_list_lock, FatalSite::kFreopenListRelease);
    if (!list.held()) return nullptr;
    if (!stream_in_list(f)) return nullptr;
    FILE *result = nullptr;
    bool closed = false;
    {
        LockGuard guard(stream_lock(f), FatalSite::kFreopenRelease);
        if (!guard.held()) return nullptr;
        OpenOptions options;
        if (!parse_mode(mode, &options)) return nullptr;
        DdOptions dd;
        if (*name != 0) {
            f->_flags &= static_cast<std::uint8_t>(~kFlagRemoveAtClose);
            if (!parse_file_name(name, &dd)) return nullptr;
            result = reopen(f, options, &dd);
            closed = result == nullptr;
        } else if (f->_dd_name == nullptr && f->_file_name == nullptr) {
            result = change_mode(f, options);
        } else if ((options.kind == kKindMemory) != (f->_kind == kKindMemory) && options.kind != kKindUndecided) {
            set_errno(kErrBadMode);
        } else {
            // A memory stream reopened by its own name stays one.
            if (f->_kind == kKindMemory) options.kind = kKindMemory;
            const char *own = f->_dd_name != nullptr ? f->_dd_name : f->_file_name;
            // The names are the record's own: parse a copy before they go.
            char *copy = strdup(own);
            if (copy == nullptr) {
                set_errno(kErrNoMemory);
                return nullptr;
            }
            bool parsed = parse_file_name(copy, &dd);
            free(copy);
            if (!parsed) return nullptr;
            result = reopen(f, options, &dd);
            closed = result == nullptr;
        }
        free_dd_options(&dd);
    }
    // A stream whose new file could not be opened is closed for good.
    if (closed) stream_release(f, false);
    return result;
}

}  // namespace vrx
