// _execl and its family: the spawn functions' mode 2 with the arguments as
// a list ended by a null pointer (the e forms then take the environment
// array).  The _ansi names are other names of these same functions.
#include "process/argument_list.h"
#include "process/child_processes.h"

namespace vrx {

int _execl(const char *path, const char *argument0, ...) {
    __builtin_va_list list;
    __builtin_va_start(list, argument0);
    int result = spawn_list(kSpawnOverlay, path, NameSearch::kNone, false, argument0, list);
    __builtin_va_end(list);
    return result;
}

int _execle(const char *path, const char *argument0, ...) {
    __builtin_va_list list;
    __builtin_va_start(list, argument0);
    int result = spawn_list(kSpawnOverlay, path, NameSearch::kNone, true, argument0, list);
    __builtin_va_end(list);
    return result;
}

int _execlp(const char *path, const char *argument0, ...) {
    __builtin_va_list list;
    __builtin_va_start(list, argument0);
    int result = spawn_list(kSpawnOverlay, path, NameSearch::kCurrentThenPath, false, argument0, list);
    __builtin_va_end(list);
    return result;
}

int _execlpe(const char *path, const char *argument0, ...) {
    __builtin_va_list list;
    __builtin_va_start(list, argument0);
    int result = spawn_list(kSpawnOverlay, path, NameSearch::kCurrentThenPath, true, argument0, list);
    __builtin_va_end(list);
    return result;
}

}  // namespace vrx
