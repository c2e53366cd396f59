// _exit: ends the process at once with an exit code, without running the exit
// list or the termination of the runtime.
#include "runtime/exit/exit_list.h"
#include "runtime/runtime_data.h"
#include "runtime/startup.h"

namespace vrx {

void _exit(int status) {
    __atomic_or_fetch(&runtime_globals.flags, kFlagAbortInProgress, __ATOMIC_SEQ_CST);
    _terminate(status);
}

}  // namespace vrx
