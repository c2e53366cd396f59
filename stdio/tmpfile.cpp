// tmpfile: a new file opened for binary update, removed when it is closed.
//
// The file is created with "fail if it exists": the name check and the
// creation are one step of the system, which never follows a link that
// stands where the name would be.  A name that someone else took between
// the check and the creation (a link planted in a shared directory, another
// process) makes the next counter value be tried, so the stream is always a
// file this call made.
#include <vrxplat/vrxplat.h>

#include "heap/heap.h"
#include "runtime/sys/sys.h"
#include "stdio/memory_file.h"
#include "stdio/temp_names.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

constexpr std::uint32_t kCreateOnly = PLAT_OPEN_ACTION_FAIL_IF_EXISTS | PLAT_OPEN_ACTION_CREATE_IF_NEW;
constexpr std::uint32_t kUpdateMode =
    PLAT_OPEN_ACCESS_READWRITE | PLAT_OPEN_SHARE_DENYWRITE | PLAT_OPEN_FLAGS_NOINHERIT;

// Creates a file of a fresh name; its full name is in `name`.  false with
// errno set.
bool create_temp_file(std::uint32_t *handle, char *name) {
    char directory[kTempNameSize];
    temp_directory(directory);
    for (std::uint32_t tries = 0; tries < kTempCounterRange; ++tries) {
        char candidate[kTempNameSize];
        if (!temp_unique_name(directory, ".CTF", candidate)) return false;
        std::uint32_t action = 0;
        std::uint32_t rc = _SysOpenFile(kCreateOnly, kUpdateMode, 0, candidate, handle, &action);
        if (rc == PLAT_ERROR_OPEN_FAILED) continue;  // made by someone else meanwhile
        if (rc != 0) {
            set_os_error(rc);
            return false;
        }
        // The full name, so that the removal at close finds the file after
        // the current directory changed.
        if (_SysGetFullPathname(candidate, kTempNameSize, name) != 0) strcpy(name, candidate);
        return true;
    }
    set_errno(kErrNamesTaken);
    return false;
}

}  // namespace

FILE *tmpfile() {
    LockGuard list(&runtime_globals.stream_list_lock, FatalSite::kTmpfileListRelease);
    if (!list.held()) return nullptr;
    if (runtime_globals.flags & kFlagTempMem) {
        // A memory file of a fresh name (no memory file or disk file has
        // it), removed when the stream closes.
        char directory[kTempNameSize];
        char name[kTempNameSize];
        temp_directory(directory);
        if (!temp_unique_name(directory, ".CTF", name)) return nullptr;
        return open_memory_temporary(name);
    }
    std::uint32_t handle = 0;
    char name[kTempNameSize];
    if (!create_temp_file(&handle, name)) return nullptr;
    OpenOptions options;
    options.text = 0;
    options.kind = kKindFile;
    options.access = kAccessWrite | kAccessUpdate;
    DdOptions dd;
    dd.file_name = strdup(name);
    FILE *f = dd.file_name != nullptr ? stream_create(options, &dd) : nullptr;
    if (f == nullptr) {
        if (dd.file_name == nullptr) set_errno(kErrNoMemory);
        free(dd.file_name);
        _SysCloseFile(handle);
        _SysForceDelete(name);
        return nullptr;
    }
    f->_handle = handle;
    f->_flags |= kFlagRemoveAtClose;
    stream_query_device(f);
    if (!stream_allocate_buffer(f)) {
        _SysCloseFile(handle);
        _SysForceDelete(name);
        f->_handle = 0xFFFFFFFFu;
        stream_release(f, false);
        return nullptr;
    }
    return f;
}

}  // namespace vrx
