// _SysOpenFile and _SysCloseFile: opening and closing handles.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"
#include "runtime/sys/sys_logic.h"

namespace vrx {

static_assert(sys::open_attribute(0xFFFFFFFFu) == 0x37);
static_assert(sys::open_mode(0x0042, 0x0000) == 0x2042);
static_assert(sys::open_mode(0x0002, 0x4021) == 0x6002);  // attribute bits stay out of the mode

static_assert(sys::open_mode(0, 0xFFFFFFFFu) == 0xFFFFFFC8u);

std::uint32_t _SysOpenFile(std::uint32_t open_flags, std::uint32_t open_mode, std::uint32_t attributes,
                           const char *name, std::uint32_t *handle, std::uint32_t *action) {
    const std::uint32_t file_attribute = sys::open_attribute(attributes);
    const std::uint32_t mode = sys::open_mode(open_mode, attributes);
    return sys::retry_on_handle_limit(
        [&] { return DosOpen(name, handle, action, 0, file_attribute, open_flags, mode, nullptr); },
        sys::raise_handle_limit);
}

std::uint32_t _SysCloseFile(std::uint32_t handle) { return DosClose(handle); }

}  // namespace vrx
