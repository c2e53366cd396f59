// Exit lists: the routines _atexit registers, run when the program ends.
#ifndef VRX_RUNTIME_EXIT_EXIT_LIST_H
#define VRX_RUNTIME_EXIT_EXIT_LIST_H

#include "runtime/runtime_data.h"

namespace vrx {

inline constexpr std::int32_t kExitListGrowth = 32;

int _atexit(ExitRoutine routine, ExitList *list);
int _run_exit_list();
int __run_exit_list(ExitList *list);
[[noreturn]] void _exit(int status);

}  // namespace vrx

#endif
