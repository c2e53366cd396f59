// fopen, and the opening of a stream's file that freopen shares.
#include <vrxplat/vrxplat.h>

#include "heap/heap.h"
#include "runtime/sys/sys.h"
#include "stdio/memory_file.h"
#include "stdio/stdio_functions.h"
#include "stdio/stream_internal.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

// Opens a named file or memory file as a stream. fopen parses the mode and the name, creates the
// record under the list lock and then settles which kind it is. A real file goes through
// stream_open_file, which makes the name full, opens the handle, trims an end-of-file mark if
// needed and sets the position; the buffer comes last. Each failure after the record exists
// releases it again.
constexpr std::uint32_t kFullPathSize = 260;
constexpr char kCtrlZ = 26;

// A text file opened for append or update loses a trailing end-of-file mark.
void cut_trailing_ctrl_z(FILE *f) {
    std::uint32_t size = 0;
    if (_SysGetFileSize(f->_handle, &size) != 0 || size == 0) return;
    std::uint32_t pos = 0;
    char last = 0;
    std::uint32_t got = 0;
    if (_SysSetFilePtr(f->_handle, static_cast<std::int32_t>(size - 1), PLAT_FILE_BEGIN, &pos) != 0) return;
    if (_SysReadFile(f->_handle, &last, 1, &got) != 0 || got != 1 || last != kCtrlZ) return;
    // For a file of 100 bytes the byte at offset 99 is tested and the size becomes 99. The flag is
    // set only if the cut succeeded; every failure here leaves the open itself unharmed.
    if (_SysSetFileSize(f->_handle, size - 1) == 0) f->_more_flags |= kMoreCtrlZHandled;
}

}  // namespace

bool stream_position_at_open(FILE *f) {
    // A device is not positioned, and _position is left as it was.
    if (f->_flags & kFlagDevice) return true;
    std::uint32_t pos = 0;
    std::uint32_t origin = (f->_access & kAccessAppend) ? PLAT_FILE_END : PLAT_FILE_BEGIN;
    std::uint32_t rc = _SysSetFilePtr(f->_handle, 0, origin, &pos);
    if (rc != 0) {
        set_os_error(rc);
        return false;
    }
    f->_position = pos;
    return true;
}

bool stream_open_file(FILE *f, std::uint32_t share, bool write_through, bool no_inherit) {
    char full[kFullPathSize];
    // stream_close deletes a remove-at-close file by this name, and a full path keeps that
    // independent of the current directory. If the call fails, the name stays as given.
    if (_SysGetFullPathname(f->_file_name, sizeof full, full) == 0) {
        char *copy = strdup(full);
        if (copy == nullptr) {
            set_errno(kErrNoMemory);
            return false;
        }
        free(f->_file_name);
        f->_file_name = copy;
    }
    std::uint32_t action = 0;
    std::uint32_t mode = 0;
    switch (f->_access) {
    case kAccessRead: action = 0x01; mode = PLAT_OPEN_ACCESS_READONLY; break;
    case kAccessWrite: action = 0x12; mode = PLAT_OPEN_ACCESS_WRITEONLY; break;
    // Append asks for read access as well, since cut_trailing_ctrl_z must read the last byte.
    case kAccessAppend: action = 0x11; mode = PLAT_OPEN_ACCESS_READWRITE; break;
    case kAccessRead + kAccessUpdate: action = 0x01; mode = PLAT_OPEN_ACCESS_READWRITE; break;
    case kAccessWrite + kAccessUpdate: action = 0x12; mode = PLAT_OPEN_ACCESS_READWRITE; break;
    default: action = 0x11; mode = PLAT_OPEN_ACCESS_READWRITE; break;
    }
    // Share 0 denies others everything and 3 denies nothing; any other value denies writing only.
    mode |= share == 0 ? PLAT_OPEN_SHARE_DENYREADWRITE : share == 3 ? PLAT_OPEN_SHARE_DENYNONE : PLAT_OPEN_SHARE_DENYWRITE;
    if (write_through) mode |= PLAT_OPEN_FLAGS_WRITE_THROUGH;
    if (no_inherit) mode |= PLAT_OPEN_FLAGS_NOINHERIT;
    std::uint32_t handle = 0;
    std::uint32_t taken = 0;
    std::uint32_t rc = _SysOpenFile(action, mode, 0, f->_file_name, &handle, &taken);
    if (rc != 0) {
        if (rc == PLAT_ERROR_SHARING_VIOLATION)
            set_errno(kErrSharing);
        else if (rc == PLAT_ERROR_OPEN_FAILED)
            set_errno(kErrOpenFailed);
        else
            set_os_error(rc);
        return false;
    }
    f->_handle = handle;
    if (taken == PLAT_FILE_EXISTED) f->_flags &= static_cast<std::uint8_t>(~kFlagRemoveAtClose);
    stream_query_device(f);
    // The cut comes before the positioning because it moves the file pointer, and because an
    // append must start at the shortened end: 99, not 100, in a file that lost its mark.
    if (f->_text && !(f->_flags & kFlagDevice) && (f->_access & (kAccessAppend | kAccessUpdate))) cut_trailing_ctrl_z(f);
    if (!stream_position_at_open(f)) {
        _SysCloseFile(f->_handle);
        f->_handle = 0xFFFFFFFFu;
        return false;
    }
    return true;
}

FILE *fopen(const char *name, const char *mode) {
    if (name == nullptr || *name == 0) {
        set_errno(kErrBadName);
        return nullptr;
    }
    if (mode == nullptr) {
        set_errno(kErrBadMode);
        return nullptr;
    }
    LockGuard list(&runtime_globals.stream_list_lock, FatalSite::kFopenListRelease);
    if (!list.held()) return nullptr;
    OpenOptions options;
    if (!parse_mode(mode, &options)) return nullptr;
    DdOptions dd;
    if (!parse_file_name(name, &dd)) return nullptr;
    FILE *f = stream_create(options, &dd);
    if (f == nullptr) {
        free_dd_options(&dd);
        return nullptr;
    }
    // Only a kind the mode and name left open is looked up in the memory file list.
    if (f->_kind == kKindUndecided) f->_kind = memory_file_listed(f->_file_name) ? kKindMemory : kKindFile;
    bool ok;
    if (f->_kind == kKindMemory) {
        ok = memory_stream_open(f);
    } else {
        ok = stream_open_file(f, dd.share, (dd.flags & 1) != 0, true);
        if (ok && !stream_allocate_buffer(f)) {
            _SysCloseFile(f->_handle);
            // Marks the record as holding no handle, the value that stream_close tests before
            // closing one.
            f->_handle = 0xFFFFFFFFu;
            ok = false;
        }
    }
    if (!ok) {
        stream_release(f, false);
        return nullptr;
    }
    return f;
}

}  // namespace vrx
