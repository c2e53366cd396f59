// The system's environment block for a child: the entries back to back,
// each with its zero, and one more zero.  The size is summed from the
// entries themselves at the moment of the copy, never taken from the
// running total: _putenv keeps the callers' strings (which may have grown
// since) and a program may change _environ or its entries directly.
#include "heap/heap.h"
#include "process/child_processes.h"
#include "process/environment.h"
#include "runtime/runtime_data.h"
#include "runtime/runtime_lock.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

char *copy_entries(const char *const *entries) {
    std::uint32_t size = 1;
    if (entries != nullptr)
        for (const char *const *e = entries; *e != nullptr; ++e) size += strlen(*e) + 1;
    auto *block = static_cast<char *>(malloc(size));
    if (block == nullptr) {
        set_errno(kErrnoNoMemory);
        return nullptr;
    }
    char *out = block;
    if (entries != nullptr)
        for (const char *const *e = entries; *e != nullptr; ++e) {
            std::uint32_t length = strlen(*e) + 1;
            memcpy(out, *e, length);
            out += length;
        }
    *out = '\0';
    return block;
}

}  // namespace

char *build_environment_block(const char *const *environment) {
    if (environment != nullptr) return copy_entries(environment);
    LockGuard guard(&runtime_globals.environment_lock, FatalSite::kExecpgmRelease);
    if (!guard.held()) return nullptr;
    return copy_entries(*xdata::_environ);
}

}  // namespace vrx
