// _SysGetTickCount: the millisecond counter of the system.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"

namespace vrx {

std::uint32_t _SysGetTickCount() {
    static_assert(PLAT_QSV_MS_COUNT == 14);
    std::uint32_t milliseconds = 0;
    DosQuerySysInfo(PLAT_QSV_MS_COUNT, PLAT_QSV_MS_COUNT, &milliseconds, sizeof milliseconds);
    return milliseconds;
}

}  // namespace vrx
