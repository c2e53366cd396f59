// _SysWriteFile: writes to a handle.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"
#include "runtime/sys/sys_logic.h"

namespace vrx {

std::uint32_t _SysWriteFile(std::uint32_t handle, const void *buffer, std::uint32_t count,
                            std::uint32_t *written) {
    return sys::write_file(handle, buffer, count, written, DosWrite);
}

}  // namespace vrx
