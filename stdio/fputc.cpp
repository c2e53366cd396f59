// fputc and its relatives: one byte to a stream.
#include "runtime/exported_data.h"
#include "stdio/stdio_functions.h"
#include "stdio/stream_internal.h"

namespace vrx {

namespace {

// The ordinary guard, for a stream the short form does not take; out of
// line so that the short form keeps its registers and frame small.
[[gnu::noinline]] int fputc_guarded(int c, FILE *f) {
    LockGuard guard(stream_lock(f), FatalSite::kFputcRelease);
    if (!guard.held()) return kEof;
    return stream_putc_unlocked(c, f);
}

}  // namespace

int fputc(int c, FILE *f) {
    if (!stream_argument_ok(f)) return kEof;
    int result;
    if (LockGuard::run_short(stream_lock(f), [&] { result = stream_putc_unlocked(c, f); })) return result;
    return fputc_guarded(c, f);
}

int putc(int c, FILE *f) { return fputc(c, f); }

int _fputchar(int c) { return fputc(c, *xdata::stdout); }

int putchar(int c) { return fputc(c, *xdata::stdout); }

}  // namespace vrx
