// _SysExitProcess: ends the process with an exit code; it does not return.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"

namespace vrx {

void _SysExitProcess(std::uint32_t code) {
    for (;;) DosExit(PLAT_EXIT_PROCESS, code);
}

}  // namespace vrx
