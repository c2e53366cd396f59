// ungetc: a byte pushed back onto a stream (two places).
#include "stdio/stdio_functions.h"
#include "stdio/stream_internal.h"

namespace vrx {

int ungetc(int c, FILE *f) {
    if (!stream_argument_ok(f)) return kEof;
    LockGuard guard(stream_lock(f), FatalSite::kUngetcRelease);
    if (!guard.held()) return kEof;
    return stream_ungetc_unlocked(c, f);
}

}  // namespace vrx
