// clearerr, feof and ferror: the end-of-file and error indicators.
#include "stdio/stream_internal.h"

namespace vrx {

void clearerr(FILE *f) {
    if (!stream_argument_ok(f)) return;
    StreamGuard guard(f, "clearerr", 10);
    if (!guard.ok()) return;
    f->status = 0;
    f->reserved1[0] = f->reserved1[1] = f->reserved1[2] = 0;
}

int feof(FILE *f) {
    if (!stream_argument_ok(f)) return 0;
    StreamGuard guard(f, "feof", 19);
    if (!guard.ok()) return 0;
    return f->status & kStatusEof;
}

int ferror(FILE *f) {
    if (!stream_argument_ok(f)) return 1;
    StreamGuard guard(f, "ferror", 26);
    if (!guard.ok()) return 1;
    return f->status & kStatusError;
}

}  // namespace vrx
