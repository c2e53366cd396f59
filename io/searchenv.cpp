// _searchenv: a file in the current directory or in one of the directories
// an environment variable lists.
//
// `result` is taken to be a buffer of the largest path (stdlib.h _MAX_PATH):
// a directory of the list whose joined name would not fit is passed over, so
// no value of the variable can overrun it.
#include <vrxplat/vrxplat.h>

#include "io/file_system.h"
#include "process/environment.h"
#include "runtime/sys/sys.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

constexpr std::uint32_t kFoundNameSize = 256;

// Writes directory (length bytes), a backslash unless it ends in one, "/"
// or ":", and name into result; false when that would not fit.
bool join(char *result, const char *directory, std::size_t length, const char *name) {
    char last = directory[length - 1];
    bool separator = last != '\\' && last != '/' && last != ':';
    std::size_t name_length = strlen(name);
    if (length + (separator ? 1 : 0) + name_length >= kMaxPath) return false;
    memcpy(result, directory, length);
    if (separator) result[length++] = '\\';
    memcpy(result + length, name, name_length + 1);
    return true;
}

// Whether name holds a wildcard.  The directory search would match a
// pattern against the files and report the pattern itself as the found
// name, which names no file; such a name is found nowhere, as in the
// current directory.  ('*' and '?' are never the second byte of a
// double-byte character.)
bool is_pattern(const char *name) {
    for (const char *p = name; *p != '\0'; ++p)
        if (*p == '*' || *p == '?') return true;
    return false;
}

}  // namespace

void _searchenv(const char *name, const char *variable, char *result) {
    if (result == nullptr) return;
    result[0] = '\0';
    if (name == nullptr || *name == '\0') return;
    char found[kFoundNameSize];
    std::uint32_t rc = _SysSearchPath(PLAT_SEARCH_CUR_DIRECTORY, "", name, found, sizeof found);
    if (rc == 0) {
        std::size_t length = strlen(found);
        if (length < kMaxPath) memcpy(result, found, length + 1);
        return;
    }
    if (rc != PLAT_ERROR_FILE_NOT_FOUND) {
        set_os_error(rc);
        return;
    }
    const char *list = variable != nullptr && !is_pattern(name) ? getenv(variable) : nullptr;
    if (list == nullptr) return;
    for (const char *p = list; *p != '\0';) {
        const char *end = p;
        while (*end != '\0' && *end != ';') ++end;
        std::size_t length = static_cast<std::size_t>(end - p);
        if (length != 0 && join(result, p, length, name)) {
            std::uint32_t search = 0;
            SysFindData entry;
            rc = _SysFindFirst(&search, result, &entry);
            if (rc == 0) {
                _SysFindClose(search);
                return;
            }
            if (rc != PLAT_ERROR_FILE_NOT_FOUND && rc != PLAT_ERROR_PATH_NOT_FOUND && rc != PLAT_ERROR_NO_MORE_FILES &&
                rc != PLAT_ERROR_FILENAME_EXCED_RANGE) {
                set_os_error(rc);
                break;
            }
        }
        p = *end == ';' ? end + 1 : end;
    }
    result[0] = '\0';
}

}  // namespace vrx
