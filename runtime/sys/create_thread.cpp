// Ending the process, threads, sleeping, modules, the command line and the
// environment.
#include <vrxplat/vrxplat.h>

#include "runtime/runtime_data.h"
#include "runtime/sys/sys.h"

namespace vrx {

void _SysExitProcess(std::uint32_t code) {
    for (;;) DosExit(PLAT_EXIT_PROCESS, code);
}

std::uint32_t _SysCreateThread(std::uint32_t *tid, SysThreadRoutine start, std::uint32_t parameter,
                               std::uint32_t stack_size, std::uint32_t flags, std::uint32_t *tid_copy) {
    std::uint32_t rc = DosCreateThread(tid, start, parameter, flags, stack_size);
    *tid_copy = *tid;
    return rc;
}

std::uint32_t _SysWaitThread(std::uint32_t tid) { return DosWaitThread(&tid, PLAT_DCWW_WAIT); }

void _SysExitThread(std::uint32_t code) {
    for (;;) DosExit(PLAT_EXIT_THREAD, code);
}

std::uint32_t _SysSleep(std::uint32_t milliseconds) { return DosSleep(milliseconds); }

std::uint32_t _SysLoadModule(const char *name, std::uint32_t *module) {
    char failing_name[1];
    return DosLoadModule(failing_name, sizeof failing_name, name, module);
}

std::uint32_t _SysFreeModule(std::uint32_t module) { return DosFreeModule(module); }

std::uint32_t _SysGetProcAddr(std::uint32_t module, const char *entry_name, void **address) {
    return DosQueryProcAddr(module, 0, entry_name, address);
}

char *_SysGetCommandLine() { return process_info.command_line; }

const char *_SysScanEnv(const char *name) {
    const char *value = nullptr;
    if (DosScanEnv(name, &value) != 0) return nullptr;
    return value;
}

}  // namespace vrx
