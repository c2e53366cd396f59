// clearerr, feof and ferror: the end-of-file and error indicators.
#include "stdio/stdio_functions.h"
#include "stdio/stream_internal.h"

namespace vrx {

// Resets and reports a stream's status bits, each function under the stream's lock. feof and
// ferror return the masked bit, so callers may rely only on nonzero. When the lock is not held,
// feof gives 0 but ferror 1.
void clearerr(FILE *f) {
    if (!stream_argument_ok(f)) return;
    LockGuard guard(stream_lock(f), FatalSite::kClearerrRelease);
    if (!guard.held()) return;
    f->_status = 0;
    f->_reserved1[0] = f->_reserved1[1] = f->_reserved1[2] = 0;
}

int feof(FILE *f) {
    if (!stream_argument_ok(f)) return 0;
    LockGuard guard(stream_lock(f), FatalSite::kFeofRelease);
    if (!guard.held()) return 0;
    return f->_status & kStatusEof;
}

int ferror(FILE *f) {
    if (!stream_argument_ok(f)) return 1;
    LockGuard guard(stream_lock(f), FatalSite::kFerrorRelease);
    if (!guard.held()) return 1;
    return f->_status & kStatusError;
}

}  // namespace vrx
