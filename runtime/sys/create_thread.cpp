// _SysCreateThread, _SysWaitThread and _SysExitThread: starting, waiting for
// and ending threads.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"

namespace vrx {

// Passes thread creation, waiting and ending to the system and returns its codes unchanged; flags
// and stack size trade places on the way.
std::uint32_t _SysCreateThread(std::uint32_t *tid, SysThreadRoutine start, std::uint32_t parameter,
                               std::uint32_t stack_size, std::uint32_t flags, std::uint32_t *tid_copy) {
    std::uint32_t rc = DosCreateThread(tid, start, parameter, flags, stack_size);
    *tid_copy = *tid;
    return rc;
}

std::uint32_t _SysWaitThread(std::uint32_t tid) { return DosWaitThread(&tid, PLAT_DCWW_WAIT); }

void _SysExitThread(std::uint32_t code) {
    // The loop keeps this function from returning should DosExit come back.
    for (;;) DosExit(PLAT_EXIT_THREAD, code);
}

}  // namespace vrx
