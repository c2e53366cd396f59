// _putenv: sets, replaces or removes an environment entry.  The caller's
// string becomes the entry itself (it is not copied and must stay valid).
#include "heap/heap.h"
#include "process/environment.h"
#include "runtime/runtime_data.h"
#include "runtime/runtime_lock.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

inline constexpr int kErrnoNoMemory = 13;

inline char fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether ENTRY's name is the NAME_LENGTH characters at NAME (letter case
// aside): the entry continues with '=' or ends there.
bool entry_named(const char *entry, const char *name, std::uint32_t name_length) {
    for (std::uint32_t i = 0; i < name_length; ++i)
        if (entry[i] == '\0' || fold(entry[i]) != fold(name[i])) return false;
    return entry[name_length] == '=' || entry[name_length] == '\0';
}

std::uint32_t count_entries(char **entries) {
    std::uint32_t count = 0;
    if (entries != nullptr)
        while (entries[count] != nullptr) ++count;
    return count;
}

// The array _environ points to, made the library's own first if the program
// put an array of its own there (which the library may not grow or free).
// Called under the environment lock; null when memory runs out.
char **own_array() {
    char **current = *xdata::_environ;
    if (current == runtime_globals.env_array && current != nullptr) return current;
    std::uint32_t count = count_entries(current);
    auto **array = static_cast<char **>(malloc(environment_array_slots(count) * sizeof(char *)));
    if (array == nullptr) return nullptr;
    std::uint32_t size = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        array[i] = current[i];
        size += strlen(current[i]) + 1;
    }
    array[count] = nullptr;
    free(runtime_globals.env_array);
    runtime_globals.env_array = array;
    runtime_globals.env_count = count;
    runtime_globals.env_size = size;
    *xdata::_environ = array;
    return array;
}

}  // namespace

int _putenv(const char *string) {
    if (string == nullptr) return -1;
    const char *equals = strchr(string, '=');
    std::uint32_t name_length = equals != nullptr ? static_cast<std::uint32_t>(equals - string) : strlen(string);
    LockGuard guard(&runtime_globals.environment_lock, FatalSite::kPutenvUnchangedRelease);
    if (!guard.held()) return -1;
    char **array = own_array();
    if (array == nullptr) {
        set_errno(kErrnoNoMemory);
        return -1;
    }
    // The program may have changed entries in place: count them again.
    std::uint32_t count = count_entries(array);
    std::uint32_t found = 0;
    while (found < count && !entry_named(array[found], string, name_length)) ++found;
    std::uint32_t length = strlen(string);
    if (found < count) {
        std::uint32_t old_length = strlen(array[found]);
        if (equals != nullptr) {
            guard.set_release_site(FatalSite::kPutenvReplaceRelease);
            array[found] = const_cast<char *>(string);
            runtime_globals.env_size += length - old_length;
        } else {
            guard.set_release_site(FatalSite::kPutenvRemoveRelease);
            for (std::uint32_t i = found; i < count; ++i) array[i] = array[i + 1];  // the null moves too
            --count;
            // The whole entry goes, its zero too (the total stays the sum of
            // the entries' lengths plus one each).
            runtime_globals.env_size -= old_length + 1;
        }
        runtime_globals.env_count = count;
        return 0;
    }
    if (equals == nullptr) {
        runtime_globals.env_count = count;
        return 0;
    }
    guard.set_release_site(FatalSite::kPutenvAppendRelease);
    if (count % 16 == 0) {
        // Full: room for 16 more entries and the null.
        auto **grown = static_cast<char **>(realloc(array, (count + 17) * sizeof(char *)));
        if (grown == nullptr) {
            set_errno(kErrnoNoMemory);
            return -1;
        }
        array = grown;
        runtime_globals.env_array = grown;
        *xdata::_environ = grown;
    }
    array[count] = const_cast<char *>(string);
    array[count + 1] = nullptr;
    runtime_globals.env_count = count + 1;
    runtime_globals.env_size += length + 1;
    return 0;
}

}  // namespace vrx
