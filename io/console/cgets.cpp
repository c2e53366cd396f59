// _cgets: a line from the keyboard, shown and edited on the screen as it is
// typed.  buffer[0] holds the most characters to read; the count read goes
// to buffer[1], the characters and a zero from buffer[2] on.
#include <vrxplat/vrxplat.h>

#include "io/console/console.h"
#include "runtime/runtime_data.h"
#include "runtime/runtime_lock.h"
#include "runtime/sys/sys.h"

namespace vrx {

char *_cgets(char *buffer) {
    if (buffer == nullptr) return nullptr;
    auto most = static_cast<unsigned char>(buffer[0]);
    if (most == 0) {
        buffer[1] = 0;
        buffer[2] = 0;
        return buffer + 2;
    }
    LockGuard guard(&runtime_globals.console_lock, FatalSite::kCgetsRelease);
    if (!guard.held()) return nullptr;
    // A signal ends the line input; one that this call's deferral recorded
    // makes it fail with 95 (and is delivered when it returns), any other
    // lets it read on.
    std::uint32_t length;
    std::uint32_t rc;
    do {
        length = most;
        rc = _SysKbdStringIn(buffer + 2, &length);
    } while (rc == PLAT_ERROR_INTERRUPT && _CrtGetLocalData()->pending_signals == 0);
    if (rc != 0) {
        set_os_error(rc);
        return nullptr;
    }
    buffer[1] = static_cast<char>(length);
    buffer[2 + length] = 0;
    return buffer + 2;
}

}  // namespace vrx
