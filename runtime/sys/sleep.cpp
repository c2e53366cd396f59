// _SysSleep: suspends the calling thread for a number of milliseconds.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"

namespace vrx {

std::uint32_t _SysSleep(std::uint32_t milliseconds) { return DosSleep(milliseconds); }

}  // namespace vrx
