// _tempnam: a name for a temporary file in a directory of the caller's
// choice, with a prefix and eight characters in all before ".C2T".
#include <vrxplat/vrxplat.h>

#include "heap/heap.h"
#include "io/file_system.h"
#include "process/environment.h"
#include "runtime/sys/sys.h"
#include "stdio/temp_names.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::uint32_t kMultiplier = 1043968403u;
constexpr std::uint32_t kIncrement = 53190u;
constexpr char kExtension[] = ".C2T";

// Calls of _tempnam in the process, under the temporary-name lock: each call
// seeds its generator differently even within one clock tick.
std::uint32_t tempnam_calls;

struct Generator {
    std::uint32_t state;
    char next() {
        state = state * kMultiplier + kIncrement;
        return kAlphabet[((state >> 16) & 0x7FFF) % (sizeof kAlphabet - 1)];
    }
};

// The directory for the name: TMP, the caller's, the current drive's root,
// or the current directory.  Allocated; null when none can be had.
char *choose_directory(const char *directory) {
    const char *tmp = getenv("TMP");
    if (tmp != nullptr && *tmp != '\0' && is_existing_directory(tmp)) return strdup(tmp);
    if (directory != nullptr && *directory != '\0' && is_existing_directory(directory)) return strdup(directory);
    if (is_existing_directory("\\")) return strdup("\\");
    return _getcwd(nullptr, 0);
}

enum class NameState { kFree, kTaken, kSystemError, kNoLock };

// Looked at under the memory-file lock, so that no thread picks a memory
// file's name meanwhile.  A system error sets errno 60.
NameState name_state(const char *name) {
    LockGuard guard(&runtime_globals.file_name_lock, FatalSite::kTempnamRelease);
    if (!guard.held()) return NameState::kNoLock;
    if (memory_file_exists(name)) return NameState::kTaken;
    std::uint32_t rc = _SysFileExist(name);
    if (rc == PLAT_ERROR_FILE_NOT_FOUND) return NameState::kFree;
    if (rc == 0) return NameState::kTaken;
    set_os_error(rc);
    return NameState::kSystemError;
}

}  // namespace

char *_tempnam(const char *directory, const char *prefix) {
    if (prefix == nullptr) prefix = "";
    char *chosen = choose_directory(directory);
    if (chosen == nullptr) return nullptr;
    std::size_t dir_length = strlen(chosen);
    bool separator = dir_length != 0 && chosen[dir_length - 1] != '\\' && chosen[dir_length - 1] != '/';
    std::size_t prefix_length = strlen(prefix);
    std::size_t stem = prefix_length < kTempnamRandomLength ? kTempnamRandomLength : prefix_length;
    // Directory, its separator, the prefix or eight characters, the extension
    // and the zero.
    auto *name = static_cast<char *>(malloc(dir_length + (separator ? 1 : 0) + stem + (sizeof kExtension - 1) + 1));
    if (name == nullptr) {
        free(chosen);
        set_errno(kErrNoMemory);
        return nullptr;
    }
    std::size_t at = dir_length;
    memcpy(name, chosen, dir_length);
    free(chosen);
    if (separator) name[at++] = '\\';
    memcpy(name + at, prefix, prefix_length);
    at += prefix_length;

    if (prefix_length >= kTempnamRandomLength) {
        memcpy(name + at, kExtension, sizeof kExtension);
        NameState state = name_state(name);
        if (state == NameState::kFree) return name;
        if (state == NameState::kTaken) set_errno(kErrNamesTaken);
        free(name);
        return nullptr;
    }

    Generator generator;
    {
        LockGuard counter(&runtime_globals.temp_name_lock, FatalSite::kTempnamCounterRelease);
        if (!counter.held()) {
            free(name);
            return nullptr;
        }
        ++tempnam_calls;
        SysDateTime now{};
        _SysGetDateTime(&now);
        generator.state = _SysGetTickCount() ^ (static_cast<std::uint32_t>(now.seconds) << 24) ^
                          (tempnam_calls * 2654435761u);
    }
    for (int attempt = 0; attempt < kTempnamAttempts; ++attempt) {
        std::size_t fill = at;
        while (fill < at + (kTempnamRandomLength - prefix_length)) name[fill++] = generator.next();
        memcpy(name + fill, kExtension, sizeof kExtension);
        NameState state = name_state(name);
        if (state == NameState::kFree) return name;
        if (state == NameState::kNoLock) {
            free(name);
            return nullptr;
        }
        // Taken, or not to be checked: drawn again.
    }
    set_errno(kErrNamesTaken);
    free(name);
    return nullptr;
}

}  // namespace vrx
