// _SysDupHandle: duplicates a handle, raising the handle limit once when the
// system has none left.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"
#include "runtime/sys/sys_logic.h"

namespace vrx {

std::uint32_t _SysDupHandle(std::uint32_t handle, std::uint32_t *target) {
    return sys::dup_handle(handle, target, DosDupHandle, sys::raise_handle_limit);
}

}  // namespace vrx
