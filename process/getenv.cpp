// getenv: the value of an environment entry, found by name without regard to
// letter case.
#include "process/environment.h"

#include "runtime/exported_data.h"
#include "runtime/runtime_data.h"
#include "runtime/runtime_lock.h"

namespace vrx {

namespace {

inline char fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

char *environment_find(char **entries, const char *name) {
    if (entries == nullptr) return nullptr;
    for (; *entries != nullptr; ++entries) {
        const char *e = *entries;
        const char *n = name;
        while (*n != '\0' && fold(*e) == fold(*n)) {
            ++e;
            ++n;
        }
        if (*n == '\0' && *e == '=') return const_cast<char *>(e + 1);
    }
    return nullptr;
}

char *getenv(const char *name) {
    if (name == nullptr) return nullptr;
    LockGuard guard(&runtime_globals.environment_lock, FatalSite::kGetenvRelease);
    if (!guard.held()) return nullptr;
    // The program may have replaced the array: always read it through _environ.
    return environment_find(*xdata::_environ, name);
}

}  // namespace vrx
