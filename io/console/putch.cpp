// _putch and _cputs: a character or a string straight to the screen.
#include "io/console/console.h"
#include "runtime/runtime_data.h"
#include "runtime/runtime_lock.h"
#include "runtime/sys/sys.h"
#include "string/string_functions.h"

namespace vrx {

int _putch(int ch) {
    LockGuard guard(&runtime_globals.console_lock, FatalSite::kPutchRelease);
    if (!guard.held()) return -1;
    char byte = static_cast<char>(ch);
    std::uint32_t rc = _SysVioWrtTTY(&byte, 1);
    if (rc != 0) {
        set_os_error(rc);
        return -1;
    }
    return ch;
}

// One write for the whole string: no line end is added.
int _cputs(const char *s) {
    if (s == nullptr) return -1;
    LockGuard guard(&runtime_globals.console_lock, FatalSite::kCputsRelease);
    if (!guard.held()) return -1;
    std::uint32_t rc = _SysVioWrtTTY(s, static_cast<std::uint32_t>(strlen(s)));
    if (rc != 0) {
        set_os_error(rc);
        return -1;
    }
    return 0;
}

}  // namespace vrx
