// _execv and its family: the spawn functions' mode 2, the arguments as an
// array.  They return only on failure.
#include "process/child_processes.h"

namespace vrx {

int _execv(const char *path, char *const *arguments) {
    return spawn_program(kSpawnOverlay, path, NameSearch::kNone, arguments, nullptr);
}

int _execve(const char *path, char *const *arguments, char *const *environment) {
    return spawn_program(kSpawnOverlay, path, NameSearch::kNone, arguments, environment);
}

int _execvp(const char *path, char *const *arguments) {
    return spawn_program(kSpawnOverlay, path, NameSearch::kCurrentThenPath, arguments, nullptr);
}

int _execvpe(const char *path, char *const *arguments, char *const *environment) {
    return spawn_program(kSpawnOverlay, path, NameSearch::kCurrentThenPath, arguments, environment);
}

}  // namespace vrx
