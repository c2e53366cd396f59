// _atexit, _run_exit_list and __run_exit_list: exit lists.
//
// A list is closed for good once it has run: its array word holds 1.  The
// default list detaches its routines under its lock and runs them after
// releasing it, so that a routine calling _atexit is refused instead of
// waiting for a lock its own thread holds.
#include "runtime/exit/exit_list.h"

#include <vrxplat/vrxplat.h>

#include "heap/heap.h"
#include "runtime/runtime_lock.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

ExitRoutine *const kClosed = reinterpret_cast<ExitRoutine *>(1);

void run_detached(ExitRoutine *routines, std::int32_t count) {
    while (count > 0) {
        --count;
        routines[count]();
    }
    free(routines);
}

}  // namespace

int _atexit(ExitRoutine routine, ExitList *list) {
    if (list == nullptr) list = &runtime_globals.exit_list;
    LockGuard guard(&list->lock, FatalSite::kAtexitRelease);
    if (!guard.held()) return 1;
    int result = 0;
    if (list->routines == kClosed) {
        result = 1;
    } else {
        if (list->count == list->capacity) {
            auto *grown = static_cast<ExitRoutine *>(
                malloc(static_cast<std::uint32_t>(list->capacity + kExitListGrowth) * sizeof(ExitRoutine)));
            if (grown == nullptr) {
                result = 1;
            } else {
                if (list->count > 0) memcpy(grown, list->routines, list->count * sizeof(ExitRoutine));
                free(list->routines);
                list->routines = grown;
                list->capacity += kExitListGrowth;
            }
        }
        if (result == 0) list->routines[list->count++] = routine;
    }
    return result;
}

int __run_exit_list(ExitList *list) {
    ExitRoutine *routines = list->routines;
    std::int32_t count = list->count;
    list->routines = kClosed;
    list->count = 0;
    if (routines == kClosed) return 0;
    run_detached(routines, count);
    return 0;
}

namespace {

// Closes the default list and hands back its routines.  The deferral ends
// with this call: the routines themselves run with signals delivered as usual.
ExitRoutine *detach_default_list(std::int32_t *count) {
    ExitList *list = &runtime_globals.exit_list;
    LockGuard guard(&list->lock, FatalSite::kRunExitListRequest, FatalSite::kRunExitListRelease);
    ExitRoutine *routines = list->routines;
    *count = list->count;
    list->routines = kClosed;
    list->count = 0;
    return routines;
}

}  // namespace

int _run_exit_list() {
    std::int32_t count = 0;
    ExitRoutine *routines = detach_default_list(&count);
    if (routines != kClosed) run_detached(routines, count);
    return 0;
}

}  // namespace vrx
