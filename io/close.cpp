// _close: the handle is closed and its flag word cleared.
#include "io/handle_table.h"
#include "runtime/runtime_data.h"
#include "runtime/sys/sys.h"

namespace vrx {

int _close(int fd) {
    if (_SysCloseFile(static_cast<std::uint32_t>(fd)) != 0) {
        set_errno(kErrHandle);
        return -1;
    }
    handle_table_set_flags(static_cast<std::uint32_t>(fd), 0);
    return 0;
}

}  // namespace vrx
