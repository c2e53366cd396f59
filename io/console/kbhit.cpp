// _kbhit: whether a key waits, without taking it.
#include "io/console/console.h"
#include "runtime/runtime_data.h"
#include "runtime/runtime_lock.h"
#include "runtime/sys/sys.h"

namespace vrx {

// Looks at the pushed-back and pending bytes first and peeks at the keyboard only when both are
// empty, all under the console lock; a failed lock or peek reports no key.
int _kbhit() {
    RuntimeGlobals &g = runtime_globals;
    LockGuard guard(&g.console_lock, FatalSite::kKbhitRelease);
    if (!guard.held()) return 0;
    if (g.console_pushback_count != 0 || g.console_pending_count != 0) return kKeyWaiting;
    SysKeyData key{};
    std::uint32_t rc = _SysKbdPeek(&key);
    if (rc != 0) {
        set_os_error(rc);
        return 0;
    }
    return key.char_code != 0 || key.scan_code != 0 ? kKeyWaiting : 0;
}

}  // namespace vrx
