// _SysSearchPath: looks a file name up along a path or a variable's path.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"

namespace vrx {

std::uint32_t _SysSearchPath(std::uint32_t control, const char *path_or_variable, const char *name,
                             char *buffer, std::uint32_t size) {
    return DosSearchPath(control, path_or_variable, name, buffer, size);
}

}  // namespace vrx
