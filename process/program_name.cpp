// The program a spawn starts: the name rules (".EXE" for a name without an
// extension, a final dot for none) and the look-up, along PATH or of the
// name itself.
#include "heap/heap.h"
#include "process/child_processes.h"
#include "process/environment.h"
#include "runtime/runtime_data.h"
#include "runtime/sys/sys.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

inline constexpr std::uint32_t kRcFileNotFound = 2;
inline constexpr std::uint32_t kRcPathNotFound = 3;
inline constexpr std::uint32_t kRcNoMoreFiles = 18;
// Search control bit: the current directory before the list.
inline constexpr std::uint32_t kSearchCurrentDirectory = 1;

constexpr char kExtension[] = ".EXE";

bool fail(int value) {
    set_errno(value);
    return false;
}

// Whether the name starts at a root or names a drive: it is not searched.
bool names_a_place(const char *name) {
    return name[0] == '/' || name[0] == '\\' || (name[0] != '\0' && name[1] == ':');
}

}  // namespace

bool resolve_program_name(const char *path, NameSearch search, char **name) {
    *name = nullptr;
    if (path == nullptr) return fail(kErrnoNoSuchFile);
    std::uint32_t length = strlen(path);
    if (length == 0 || length > kProgramNameMax) return fail(kErrnoNoSuchFile);
    while (length > 0 && path[length - 1] == ' ') --length;
    if (length == 0) return fail(kErrnoNoSuchFile);

    // The name with its extension settled, in a buffer with room for it.
    char candidate[kProgramNameMax + sizeof kExtension];
    memcpy(candidate, path, length);
    if (candidate[length - 1] == '.') {
        --length;  // a final dot: the name as it stands, no extension
    } else {
        std::uint32_t component = length;
        while (component > 0 && candidate[component - 1] != '/' && candidate[component - 1] != '\\') --component;
        bool has_dot = false;
        for (std::uint32_t i = component; i < length; ++i) has_dot = has_dot || candidate[i] == '.';
        if (!has_dot) {
            if (length > kNameNeedingExtensionMax) return fail(kErrnoNoSuchFile);
            memcpy(candidate + length, kExtension, sizeof kExtension - 1);
            length += sizeof kExtension - 1;
        }
    }
    candidate[length] = '\0';

    if (search != NameSearch::kNone && !names_a_place(candidate)) {
        auto *found = static_cast<char *>(malloc(kSearchBufferSize));
        if (found == nullptr) return fail(kErrnoNoMemory);
        const char *list = getenv("PATH");
        std::uint32_t control = search == NameSearch::kCurrentThenPath ? kSearchCurrentDirectory : 0;
        std::uint32_t rc = _SysSearchPath(control, list != nullptr ? list : "", candidate, found, kSearchBufferSize);
        if (rc != 0) {
            free(found);
            if (rc == kRcFileNotFound) return fail(kErrnoNoSuchFile);
            set_os_error(rc);
            return false;
        }
        *name = found;
        return true;
    }

    // A name with a directory or a drive, or one not searched for: an
    // ordinary file of that name must exist.
    std::uint32_t handle = 0;
    SysFindData data;
    std::uint32_t rc = _SysFindFirst(&handle, candidate, &data);
    if (rc == 0) _SysFindClose(handle);
    if (rc == kRcFileNotFound || rc == kRcPathNotFound || rc == kRcNoMoreFiles) return fail(kErrnoNoSuchFile);
    if (rc != 0) {
        set_os_error(rc);
        return false;
    }
    auto *copy = static_cast<char *>(malloc(length + 1));
    if (copy == nullptr) return fail(kErrnoNoMemory);
    memcpy(copy, candidate, length + 1);
    *name = copy;
    return true;
}

}  // namespace vrx
