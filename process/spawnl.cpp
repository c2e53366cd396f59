// _spawnl and its family: the arguments as a list ended by a null pointer
// (the e forms then take the environment array).  The _ansi names are
// exported as other names of these same functions: this library has one
// convention for variable argument lists (exports/manifest.txt).
#include "process/argument_list.h"
#include "process/child_processes.h"

namespace vrx {

int _spawnl(int mode, const char *path, const char *argument0, ...) {
    __builtin_va_list list;
    __builtin_va_start(list, argument0);
    int result = spawn_list(mode, path, NameSearch::kNone, false, argument0, list);
    __builtin_va_end(list);
    return result;
}

int _spawnle(int mode, const char *path, const char *argument0, ...) {
    __builtin_va_list list;
    __builtin_va_start(list, argument0);
    int result = spawn_list(mode, path, NameSearch::kNone, true, argument0, list);
    __builtin_va_end(list);
    return result;
}

int _spawnlp(int mode, const char *path, const char *argument0, ...) {
    __builtin_va_list list;
    __builtin_va_start(list, argument0);
    int result = spawn_list(mode, path, NameSearch::kCurrentThenPath, false, argument0, list);
    __builtin_va_end(list);
    return result;
}

int _spawnlpe(int mode, const char *path, const char *argument0, ...) {
    __builtin_va_list list;
    __builtin_va_start(list, argument0);
    int result = spawn_list(mode, path, NameSearch::kCurrentThenPath, true, argument0, list);
    __builtin_va_end(list);
    return result;
}

}  // namespace vrx
