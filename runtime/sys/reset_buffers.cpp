// _SysResetBuffers: writes a handle's buffers to the device.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"

namespace vrx {

std::uint32_t _SysResetBuffers(std::uint32_t handle) { return DosResetBuffer(handle); }

}  // namespace vrx
