// _SysQueryHType and _SysQueryFHState: the type of a handle and its state.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"
#include "runtime/sys/sys_logic.h"

namespace vrx {

std::uint32_t _SysQueryHType(std::uint32_t handle, std::uint32_t *type) {
    return sys::query_htype(handle, type, DosQueryHType);
}

std::uint32_t _SysQueryFHState(std::uint32_t handle, std::uint32_t *state) { return DosQueryFHState(handle, state); }

}  // namespace vrx
