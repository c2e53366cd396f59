// The l forms of the spawn and exec functions: their variable argument list
// gathered into the array the v forms take.
#ifndef VRX_PROCESS_ARGUMENT_LIST_H
#define VRX_PROCESS_ARGUMENT_LIST_H

#include "process/child_processes.h"

namespace vrx {

// Starts the program with argument0 and the arguments that follow it up to
// their null pointer; WITH_ENVIRONMENT reads the environment array after
// the null.  The list is the caller's, started after argument0.
int spawn_list(int mode, const char *path, NameSearch search, bool with_environment, const char *argument0,
               __builtin_va_list list);

}  // namespace vrx

#endif
