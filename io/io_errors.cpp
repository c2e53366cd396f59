// errno for the handle layer's reads, writes and seeks.
#include <vrxplat/vrxplat.h>

#include "io/handle_table.h"
#include "runtime/runtime_data.h"

namespace vrx {

void io_set_error(std::uint32_t rc) {
    switch (rc) {
    case PLAT_ERROR_ACCESS_DENIED:
    case PLAT_ERROR_INVALID_HANDLE:
    case PLAT_ERROR_LOCK_VIOLATION: set_errno(kErrHandle); break;
    case PLAT_ERROR_DISK_FULL: set_errno(kErrNoSpace); break;
    default: set_os_error(rc); break;
    }
}

}  // namespace vrx
