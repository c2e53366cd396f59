// _SysKbdCharIn, _SysKbdPeek and _SysKbdStringIn: keyboard input on the
// default keyboard.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"
#include "runtime/sys/sys_logic.h"

namespace vrx {

namespace {
constexpr std::uint16_t kDefaultKeyboard = 0;
}

std::uint32_t _SysKbdCharIn(SysKeyData *key) {
    plat_kbdkeyinfo info{};
    std::uint32_t rc = KbdCharIn(&info, PLAT_IO_WAIT, kDefaultKeyboard);
    if (rc == 0) sys::fill_key_data(info, key);
    return rc;
}

std::uint32_t _SysKbdPeek(SysKeyData *key) {
    plat_kbdkeyinfo info{};
    std::uint32_t rc = KbdPeek(&info, kDefaultKeyboard);
    if (rc == 0) sys::fill_key_data(info, key);
    return rc;
}

std::uint32_t _SysKbdStringIn(char *buffer, std::uint32_t *length) {
    return sys::kbd_string_in(buffer, length, [](char *area, plat_stringinbuf *lengths) -> std::uint32_t {
        return KbdStringIn(area, lengths, PLAT_IO_WAIT, kDefaultKeyboard);
    });
}

}  // namespace vrx
