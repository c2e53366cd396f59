// fgetc and its relatives: one byte from a stream.
#include "runtime/exported_data.h"
#include "stdio/stdio_functions.h"
#include "stdio/stream_internal.h"

namespace vrx {

namespace {

// The ordinary guard, for a stream the short form does not take; out of
// line so that the short form keeps its registers and frame small.
[[gnu::noinline]] int fgetc_guarded(FILE *f) {
    LockGuard guard(stream_lock(f), FatalSite::kFgetcRelease);
    if (!guard.held()) return kEof;
    return stream_getc_unlocked(f);
}

}  // namespace

int fgetc(FILE *f) {
    if (!stream_argument_ok(f)) return kEof;
    int result;
    if (LockGuard::run_short(stream_lock(f), [&] { result = stream_getc_unlocked(f); })) return result;
    return fgetc_guarded(f);
}

int getc(FILE *f) { return fgetc(f); }

int _fgetchar() { return fgetc(*xdata::stdin); }

int getchar() { return fgetc(*xdata::stdin); }

}  // namespace vrx
