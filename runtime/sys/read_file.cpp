// _SysReadFile: reads from a handle.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"

namespace vrx {

std::uint32_t _SysReadFile(std::uint32_t handle, void *buffer, std::uint32_t count, std::uint32_t *read) {
    return DosRead(handle, buffer, count, read);
}

}  // namespace vrx
