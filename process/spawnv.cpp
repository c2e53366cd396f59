// _spawnv and its family: the arguments as an array.
#include "process/child_processes.h"

namespace vrx {

// All four forms hand the work to spawn_program and differ only in two arguments: the name search
// and the environment, which is null in the forms that take none.
int _spawnv(int mode, const char *path, char *const *arguments) {
    return spawn_program(mode, path, NameSearch::kNone, arguments, nullptr);
}

int _spawnve(int mode, const char *path, char *const *arguments, char *const *environment) {
    return spawn_program(mode, path, NameSearch::kNone, arguments, environment);
}

// The p forms look in the current directory before PATH.
int _spawnvp(int mode, const char *path, char *const *arguments) {
    return spawn_program(mode, path, NameSearch::kCurrentThenPath, arguments, nullptr);
}

int _spawnvpe(int mode, const char *path, char *const *arguments, char *const *environment) {
    return spawn_program(mode, path, NameSearch::kCurrentThenPath, arguments, environment);
}

}  // namespace vrx
