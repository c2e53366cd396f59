// _open, _sopen and _creat: a handle on a file, with the open flags, share
// mode and permission translated into the system's open.
#include <vrxplat/vrxplat.h>

#include "io/handle_table.h"
#include "runtime/runtime_data.h"
#include "runtime/sys/sys.h"

namespace vrx {

namespace {

// Checks the flags, share mode and permission before the system is asked for anything, then opens
// the file and records how the handle is to be treated in its flag word. _open and _creat both go
// through _sopen with writing denied to others. Between the open and the storing of the flag word,
// an existing text file may lose its final Ctrl-Z, which needs a handle that can read and write.
constexpr char kCtrlZ = 26;

// The system's open action for the creation flags.
std::uint32_t open_action(int flags) {
    // The order of the tests decides: create with exclusive wins over truncate, so an existing
    // file is never replaced then. Exclusive without create has no effect.
    bool create = flags & kOpenCreate;
    bool truncate = flags & kOpenTruncate;
    bool exclusive = flags & kOpenExclusive;
    if (create && exclusive) return PLAT_OPEN_ACTION_FAIL_IF_EXISTS | PLAT_OPEN_ACTION_CREATE_IF_NEW;
    if (create && truncate) return PLAT_OPEN_ACTION_REPLACE_IF_EXISTS | PLAT_OPEN_ACTION_CREATE_IF_NEW;
    if (create) return PLAT_OPEN_ACTION_OPEN_IF_EXISTS | PLAT_OPEN_ACTION_CREATE_IF_NEW;
    if (truncate) return PLAT_OPEN_ACTION_REPLACE_IF_EXISTS | PLAT_OPEN_ACTION_FAIL_IF_NEW;
    return PLAT_OPEN_ACTION_OPEN_IF_EXISTS | PLAT_OPEN_ACTION_FAIL_IF_NEW;
}

int open_failure(std::uint32_t rc, int flags) {
    switch (rc) {
    case PLAT_ERROR_FILE_NOT_FOUND:
    case PLAT_ERROR_PATH_NOT_FOUND:
    case PLAT_ERROR_INVALID_NAME: set_errno(kErrNoEntry); break;
    case PLAT_ERROR_TOO_MANY_OPEN_FILES: set_errno(kErrTooManyFiles); break;
    case PLAT_ERROR_ACCESS_DENIED:
    case PLAT_ERROR_SHARING_VIOLATION:
    case 36:  // sharing buffer exceeded
    case 99:  // device in use
    case PLAT_ERROR_DISK_FULL: set_errno(kErrAccess); break;
    case PLAT_ERROR_OPEN_FAILED:
        // The same system code covers both cases: with create and exclusive the file was already
        // there, otherwise it was missing.
        set_errno((flags & kOpenCreate) && (flags & kOpenExclusive) ? kErrHandleExists : kErrNoEntry);
        break;
    default: set_os_error(rc); break;
    }
    return -1;
}

// A text file that already existed, opened for append or update, loses a
// trailing Ctrl-Z.  Failures are ignored.
bool remove_trailing_ctrl_z(std::uint32_t handle) {
    std::uint32_t pos = 0;
    bool removed = false;
    // In a 10-byte file this puts pos at 9; if the byte read there is Ctrl-Z, the size is set to 9
    // and just that byte goes. If the seek fails, the file is left alone.
    if (_SysSetFilePtr(handle, -1, PLAT_FILE_END, &pos) == 0) {
        char last = 0;
        std::uint32_t got = 0;
        if (_SysReadFile(handle, &last, 1, &got) == 0 && got == 1 && last == kCtrlZ)
            removed = _SysSetFileSize(handle, pos) == 0;
    }
    // Runs whatever happened above, because the seek and the read have moved the pointer.
    _SysSetFilePtr(handle, 0, PLAT_FILE_BEGIN, &pos);
    return removed;
}

}  // namespace

int _sopen(const char *path, int flags, int share, ...) {
    // The caller passes a permission only with the create flag, so the argument may be read only
    // then. The default keeps the write bit for the attribute choice below.
    int permission = kPermitWrite;
    if (flags & kOpenCreate) {
        __builtin_va_list args;
        __builtin_va_start(args, share);
        permission = __builtin_va_arg(args, int);
        __builtin_va_end(args);
    }
    bool valid = true;
    // Exactly one of the three access bits must be set: 0, or 3 from write-only with read-write,
    // ends in the default case.
    int access = flags & 7;
    bool text = !(flags & kOpenBinary);
    std::uint32_t mode = 0;
    switch (access) {
    case kOpenWriteOnly:
        // Append to a text file needs read access too, as the last byte is read to look for
        // Ctrl-Z.
        mode = text && (flags & kOpenAppend) ? PLAT_OPEN_ACCESS_READWRITE : PLAT_OPEN_ACCESS_WRITEONLY;
        break;
    case kOpenReadWrite: mode = PLAT_OPEN_ACCESS_READWRITE; break;
    case kOpenReadOnly:
        mode = PLAT_OPEN_ACCESS_READONLY;
        // Truncating or creating exclusively makes no sense on a handle that cannot write.
        if ((flags & kOpenTruncate) || ((flags & kOpenCreate) && (flags & kOpenExclusive))) valid = false;
        break;
    default: valid = false; break;
    }
    switch (share) {
    case kShareDenyReadWrite: mode |= PLAT_OPEN_SHARE_DENYREADWRITE; break;
    case kShareDenyWrite: mode |= PLAT_OPEN_SHARE_DENYWRITE; break;
    case kShareDenyRead: mode |= PLAT_OPEN_SHARE_DENYREAD; break;
    case kShareDenyNone: mode |= PLAT_OPEN_SHARE_DENYNONE; break;
    default: valid = false; break;
    }
    if ((flags & kOpenCreate) && !(permission & (kPermitRead | kPermitWrite))) valid = false;
    if ((flags & kOpenText) && (flags & kOpenBinary)) valid = false;
    if (!valid) {
        set_errno(kErrInvalid);
        return -1;
    }
    // Tested after the flags, so bad flags together with a null path give kErrInvalid.
    if (path == nullptr || *path == 0) {
        set_errno(kErrNoEntry);
        return -1;
    }
    if (flags & kOpenNoInherit) mode |= PLAT_OPEN_FLAGS_NOINHERIT;
    std::uint32_t mask = __atomic_load_n(&runtime_globals.umask, __ATOMIC_RELAXED);
    // Either a missing write permission or a write bit in the mask makes a new file read-only:
    // permission 0x180 with mask 0x80 gives read-only.
    std::uint32_t attributes =
        (!(permission & kPermitWrite) || (mask & kPermitWrite)) ? PLAT_FILE_READONLY : PLAT_FILE_NORMAL;
    std::uint32_t handle = 0;
    std::uint32_t action = 0;
    std::uint32_t rc = _SysOpenFile(open_action(flags), mode, attributes, path, &handle, &action);
    if (rc != 0) return open_failure(rc, flags);

    std::uint32_t word = text ? kHandleText : 0;
    std::uint32_t type = 0;
    // A handle whose type cannot be read is treated as a device, which also skips the Ctrl-Z step.
    if (_SysQueryHType(handle, &type) != 0 || (type & 0xFF) != PLAT_HANDTYPE_FILE) {
        word |= kHandleDevice;
    } else if (action == PLAT_FILE_EXISTED && text && ((flags & kOpenAppend) || access == kOpenReadWrite)) {
        if (remove_trailing_ctrl_z(handle)) word |= kHandleCtrlZRemoved;
    }
    // Append is only noted here; the open does not move the pointer to the end.
    if (flags & kOpenAppend) word |= kHandleAppend;
    // Replaces whatever word an earlier use of the same handle number left.
    handle_table_set_flags(handle, word);
    return static_cast<int>(handle);
}

int _open(const char *path, int flags, ...) {
    int permission = 0;
    if (flags & kOpenCreate) {
        __builtin_va_list args;
        __builtin_va_start(args, flags);
        permission = __builtin_va_arg(args, int);
        __builtin_va_end(args);
    }
    // Without the create flag the 0 passed here is never read.
    return _sopen(path, flags, kShareDenyWrite, permission);
}

int _creat(const char *path, int permission) {
    return _sopen(path, kOpenReadWrite | kOpenCreate | kOpenTruncate | kOpenText, kShareDenyWrite, permission);
}

}  // namespace vrx
