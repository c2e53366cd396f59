// _setmode and _isatty: a handle's translation mode and whether it is a
// character device.
#include <vrxplat/vrxplat.h>

#include "io/handle_table.h"
#include "runtime/runtime_data.h"
#include "runtime/sys/sys.h"

namespace vrx {

int _setmode(int fd, int mode) {
    if (mode != kOpenText && mode != kOpenBinary) {
        set_errno(kErrInvalid);
        return -1;
    }
    std::uint32_t type = 0;
    if (fd < 0 || _SysQueryHType(static_cast<std::uint32_t>(fd), &type) != 0) {
        set_errno(kErrHandle);
        return -1;
    }
    std::uint32_t old = static_cast<std::uint32_t>(_get_handle_flags(fd));
    std::uint32_t word = old & (kHandleAppend | kHandleCtrlZRead | kHandleCtrlZRemoved);
    if (mode == kOpenText) word |= kHandleText;
    if ((type & 0xFF) != PLAT_HANDTYPE_FILE) word |= kHandleDevice;
    handle_table_set_flags(static_cast<std::uint32_t>(fd), word);
    return (old & kHandleText) ? kOpenText : kOpenBinary;
}

int _isatty(int fd) {
    std::uint32_t type = 0;
    if (fd < 0) return 0;
    // The query leaves errno alone.
    return _SysQueryHType(static_cast<std::uint32_t>(fd), &type) == 0 && (type & 0xFF) == PLAT_HANDTYPE_DEVICE;
}

}  // namespace vrx
