// _SysSetFilePtr: moves a handle's file pointer.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"

namespace vrx {

std::uint32_t _SysSetFilePtr(std::uint32_t handle, std::int32_t offset, std::uint32_t origin,
                             std::uint32_t *position) {
    return DosSetFilePtr(handle, offset, origin, position);
}

}  // namespace vrx
