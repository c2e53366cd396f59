// _SysCreateDir and _SysRemoveDir: making and removing directories.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"

namespace vrx {

std::uint32_t _SysCreateDir(const char *path) { return DosCreateDir(path, nullptr); }

std::uint32_t _SysRemoveDir(const char *path) { return DosDeleteDir(path); }

}  // namespace vrx
