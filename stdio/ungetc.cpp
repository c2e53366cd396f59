// ungetc: a byte pushed back onto a stream (two places).
#include "stdio/stream_internal.h"

namespace vrx {

int ungetc(int c, FILE *f) {
    if (!stream_argument_ok(f)) return kEof;
    StreamGuard guard(f, "ungetc", 10);
    if (!guard.ok()) return kEof;
    return stream_ungetc_unlocked(c, f);
}

}  // namespace vrx
