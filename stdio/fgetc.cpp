// fgetc and its relatives: one byte from a stream.
#include "runtime/exported_data.h"
#include "stdio/stdio_functions.h"
#include "stdio/stream_internal.h"

namespace vrx {

int fgetc(FILE *f) {
    if (!stream_argument_ok(f)) return kEof;
    LockGuard guard(stream_lock(f), FatalSite::kFgetcRelease);
    if (!guard.held()) return kEof;
    return stream_getc_unlocked(f);
}

int getc(FILE *f) { return fgetc(f); }

int _fgetchar() { return fgetc(*xdata::stdin); }

int getchar() { return fgetc(*xdata::stdin); }

}  // namespace vrx
