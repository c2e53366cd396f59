// _rmtmp: closes the temporary streams, which removes their files.
#include "stdio/temp_names.h"

namespace vrx {

int _rmtmp() {
    LockGuard list(&runtime_globals.stream_list_lock, FatalSite::kRmtmpListRelease);
    if (!list.held()) return -1;
    int closed = 0;
    FILE *s = stream_list_head();
    while (s != nullptr) {
        FILE *next = s->_next;
        if (s->_flags & kFlagRemoveAtClose) {
            bool held;
            int rc = -1;
            {
                LockGuard guard(stream_lock(s), FatalSite::kRmtmpRelease);
                held = guard.held();
                if (held) rc = stream_close(s, true);
            }
            // The record goes after its lock is let go; one whose lock could
            // not be taken stays open.
            if (held) stream_release(s, false);
            if (rc == 0) ++closed;
        }
        s = next;
    }
    return closed;
}

}  // namespace vrx
