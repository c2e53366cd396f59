// _SysCopyFile: copies a file or a directory tree.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"

namespace vrx {

std::uint32_t _SysCopyFile(const char *source, const char *target, std::uint32_t option) {
    return DosCopy(source, target, option);
}

}  // namespace vrx
