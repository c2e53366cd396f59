// _SysCreateProcess and _SysWaitProcess: starting a program and waiting for
// it.  The system reads the argument and environment blocks
// through 16-bit addresses, so each must lie within one 64 KB unit; a block
// that crosses a unit boundary is handed over as a copy that starts on one.
#include <vrxplat/vrxplat.h>

#include "heap/heap.h"
#include "runtime/sys/sys.h"
#include "runtime/sys/sys_logic.h"

namespace vrx {

std::uint32_t _SysCreateProcess(std::uint32_t flag, const char *arguments, const char *environment,
                                ResultCodes *results, const char *program) {
    return sys::create_process(
        flag, arguments, environment, results, program,
        [](std::uint32_t exec_flag, const char *args, const char *env, ResultCodes *codes, const char *name) {
            char failing_name[1];
            return DosExecPgm(failing_name, sizeof failing_name, exec_flag, args, env,
                              reinterpret_cast<plat_resultcodes *>(codes), name);
        },
        [](std::size_t size) { return vrx::malloc(size); }, [](void *block) { vrx::free(block); });
}

std::uint32_t _SysWaitProcess(std::uint32_t action, ResultCodes *results, std::uint32_t *ended_pid,
                              std::uint32_t pid) {
    return DosWaitChild(action, PLAT_DCWW_WAIT, reinterpret_cast<plat_resultcodes *>(results), ended_pid, pid);
}

}  // namespace vrx
