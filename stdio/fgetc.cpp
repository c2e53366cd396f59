// fgetc and its relatives: one byte from a stream.
#include "runtime/exported_data.h"
#include "stdio/stdio_functions.h"
#include "stdio/stream_internal.h"

namespace vrx {

namespace {

// Everything the short form declines, under an ordinary guard; out of line
// so that the short form keeps its registers and frame small.
[[gnu::noinline]] int fgetc_guarded(FILE *f) {
    LockGuard guard(stream_lock(f), FatalSite::kFgetcRelease);
    if (!guard.held()) return kEof;
    return stream_getc_unlocked(f);
}

}  // namespace

int fgetc(FILE *f) {
    if (!stream_argument_ok(f)) return kEof;
    int c;
    if (LockGuard::run_short(stream_lock(f), [&] { return stream_get_buffered(f, &c); })) return c;
    return fgetc_guarded(f);
}

int getc(FILE *f) { return fgetc(f); }

int _fgetchar() { return fgetc(*xdata::stdin); }

int getchar() { return fgetc(*xdata::stdin); }

}  // namespace vrx
