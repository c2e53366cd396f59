// _ungetch: one character that the next key read returns first.
#include "io/console/console.h"
#include "runtime/runtime_data.h"
#include "runtime/runtime_lock.h"

namespace vrx {

int _ungetch(int ch) {
    if (ch == -1) return -1;
    RuntimeGlobals &g = runtime_globals;
    LockGuard guard(&g.console_lock, FatalSite::kUngetchRelease);
    if (!guard.held() || g.console_pushback_count != 0) return -1;
    g.console_pushback_char = static_cast<unsigned long>(ch);
    g.console_pushback_count = 1;
    return ch;
}

}  // namespace vrx
