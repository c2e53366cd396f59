// _SysErrorMode: the hard-error mode of the process.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"

namespace vrx {

std::uint32_t _SysErrorMode(std::uint32_t flags) { return DosError(flags); }

}  // namespace vrx
