// _SysVioWrtTTY: console output on the default screen.  The screen takes its text through a
// 16-bit address, so no piece handed to it may cross a 64 KB boundary.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"
#include "runtime/sys/sys_logic.h"

namespace vrx {

std::uint32_t _SysVioWrtTTY(const char *text, std::uint32_t length) {
    return sys::vio_write_tty(text, length, [](const char *piece, std::uint32_t piece_length) -> std::uint32_t {
        return VioWrtTTY(piece, static_cast<std::uint16_t>(piece_length), 0);
    });
}

}  // namespace vrx
