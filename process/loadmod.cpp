// _loadmod and _freemod: loadable modules by name.
#include "process/child_processes.h"
#include "runtime/runtime_data.h"
#include "runtime/sys/sys.h"

namespace vrx {

namespace {

inline constexpr std::uint32_t kRcFileNotFound = 2;
// This host's loader reports a missing module so.
inline constexpr std::uint32_t kRcModuleNotFound = 126;

}  // namespace

int _loadmod(const char *name, unsigned long *module) {
    std::uint32_t handle = 0;
    std::uint32_t rc = _SysLoadModule(name, &handle);
    if (rc != 0) {
        if (rc == kRcFileNotFound || rc == kRcModuleNotFound)
            set_errno(kErrnoModuleNotFound);
        else
            set_os_error(rc);
        return -1;
    }
    if (module != nullptr) *module = handle;
    return 0;
}

int _freemod(unsigned long module) {
    std::uint32_t rc = _SysFreeModule(static_cast<std::uint32_t>(module));
    if (rc != 0) {
        set_os_error(rc);
        return -1;
    }
    return 0;
}

}  // namespace vrx
