// _getch and _getche: the next key, without or with echo.
//
// The wait for a key is made without the console lock: the lock guards only
// the pushed-back and pending bytes and the taking of a key that is already
// there, so that a thread waiting for the user never keeps _eh_add, the
// code set lookups or another thread's _cputs waiting too.  The wait ends
// when a key comes or a signal arrives; a signal that the deferral of this
// call recorded ends the read with 95, and is delivered when the call
// returns.
#include <vrxplat/vrxplat.h>

#include "io/console/console.h"
#include "runtime/runtime_data.h"
#include "runtime/runtime_lock.h"
#include "runtime/sys/sys.h"

namespace vrx {

namespace {

constexpr std::uint32_t kWaitStepMs = 500;

enum class Taken { kKey, kNone, kFailed };

// Under the console lock: the pushed-back or pending byte, or a key that is
// already waiting (an extended key leaves its scan code pending).
Taken take_key(bool echo, int *key) {
    RuntimeGlobals &g = runtime_globals;
    LockGuard guard(&g.console_lock, FatalSite::kGetchRelease);
    if (!guard.held()) return Taken::kFailed;
    if (g.console_pushback_count != 0) {
        g.console_pushback_count = 0;
        *key = static_cast<int>(g.console_pushback_char);
        return Taken::kKey;  // never echoed
    }
    int result;
    if (g.console_pending_count != 0) {
        g.console_pending_count = 0;
        result = static_cast<int>(g.console_pending_key);
    } else {
        SysKeyData peeked{};
        std::uint32_t rc = _SysKbdPeek(&peeked);
        if (rc != 0) {
            set_os_error(rc);
            return Taken::kFailed;
        }
        if (peeked.char_code == 0 && peeked.scan_code == 0) return Taken::kNone;
        SysKeyData key{};
        rc = _SysKbdCharIn(&key);  // the peeked key: no wait
        if (rc != 0) {
            set_os_error(rc);
            return Taken::kFailed;
        }
        result = static_cast<int>(key.char_code & 0xFF);
        if (result == 0 || result == 0xE0) {
            g.console_pending_key = key.scan_code & 0xFF;
            g.console_pending_count = 1;
        }
    }
    if (echo) {
        char byte = static_cast<char>(result);
        std::uint32_t rc = _SysVioWrtTTY(&byte, 1);
        if (rc != 0) {
            set_os_error(rc);
            return Taken::kFailed;
        }
    }
    *key = result;
    return Taken::kKey;
}

}  // namespace

int console_read_key(bool echo) {
    DeferralScope deferral;  // a signal waits until the key read returns
    for (;;) {
        int key = 0;
        switch (take_key(echo, &key)) {
        case Taken::kKey: return key;
        case Taken::kFailed: return -1;
        case Taken::kNone: break;
        }
        std::uint32_t rc = _CrtGetLocalData()->pending_signals != 0 ? std::uint32_t{PLAT_ERROR_INTERRUPT}
                                                                    : KbdPlatWaitKey(kWaitStepMs, 0);
        if (rc == PLAT_ERROR_INTERRUPT && _CrtGetLocalData()->pending_signals == 0) continue;  // not ours
        if (rc != 0 && rc != PLAT_ERROR_TIMEOUT) {
            set_os_error(rc);
            return -1;
        }
    }
}

int _getch() { return console_read_key(false); }

int _getche() { return console_read_key(true); }

}  // namespace vrx
