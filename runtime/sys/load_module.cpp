// _SysLoadModule, _SysFreeModule and _SysGetProcAddr: loadable modules and
// their entry points.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"

namespace vrx {

std::uint32_t _SysLoadModule(const char *name, std::uint32_t *module) {
    char failing_name[1];
    return DosLoadModule(failing_name, sizeof failing_name, name, module);
}

std::uint32_t _SysFreeModule(std::uint32_t module) { return DosFreeModule(module); }

std::uint32_t _SysGetProcAddr(std::uint32_t module, const char *entry_name, void **address) {
    return DosQueryProcAddr(module, 0, entry_name, address);
}

}  // namespace vrx
