// rename: a memory file or a disk file given a new name.
#include <vrxplat/vrxplat.h>

#include "heap/heap.h"
#include "runtime/sys/sys.h"
#include "stdio/memory_file.h"
#include "stdio/stdio_functions.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

// A memory file takes the new name unless a stream has it open or another
// memory file has that name (the list lock held).
bool rename_memory_file(MemoryFile *m, const char *new_name) {
    LockGuard guard(&m->lock, FatalSite::kRenameRelease);
    if (!guard.held()) return false;
    if (m->open_count != 0) {
        set_errno(kErrSharing);
        return false;
    }
    if (memory_file_find(new_name) != nullptr) {
        set_errno(kErrRenameTargetExists);
        return false;
    }
    char *copy = strdup(new_name);
    if (copy == nullptr) {
        set_errno(kErrNoMemory);
        return false;
    }
    free(m->name);
    m->name = copy;
    return true;
}

bool rename_disk_file(const char *old_name, const char *new_name) {
    std::uint32_t rc = _SysFileExist(new_name);
    if (rc == 0) {
        set_errno(kErrAccessDenied);
        return false;
    }
    // The move itself never replaces a file, so a file that appears under
    // the new name after the check is not lost either.
    if (rc == PLAT_ERROR_FILE_NOT_FOUND) rc = DosMove(old_name, new_name);
    if (rc != 0) {
        set_file_name_error(rc);
        return false;
    }
    return true;
}

}  // namespace

int rename(const char *old_name, const char *new_name) {
    if (old_name == nullptr || *old_name == 0 || new_name == nullptr || *new_name == 0) {
        set_errno(kErrNoSuchFile);
        return 1;
    }
    DdOptions from;
    DdOptions to;
    if (!parse_file_name(old_name, &from)) return 1;
    if (!parse_file_name(new_name, &to)) {
        free_dd_options(&from);
        return 1;
    }
    bool ok = false;
    {
        LockGuard list(&runtime_globals.file_name_lock, FatalSite::kRenameListRelease);
        if (list.held()) {
            if (MemoryFile *m = memory_file_find(from.file_name)) {
                ok = rename_memory_file(m, to.file_name);
            } else {
                list.release();
                ok = rename_disk_file(from.file_name, to.file_name);
            }
        }
    }
    free_dd_options(&from);
    free_dd_options(&to);
    return ok ? 0 : 1;
}

}  // namespace vrx
