// fputc and its relatives: one byte to a stream.
#include "runtime/exported_data.h"
#include "stdio/stdio_functions.h"
#include "stdio/stream_internal.h"

namespace vrx {

namespace {

// Everything the short form declines, under an ordinary guard; out of line
// so that the short form keeps its registers and frame small.
[[gnu::noinline]] int fputc_guarded(int c, FILE *f) {
    LockGuard guard(stream_lock(f), FatalSite::kFputcRelease);
    if (!guard.held()) return kEof;
    return stream_putc_unlocked(c, f);
}

}  // namespace

int fputc(int c, FILE *f) {
    if (!stream_argument_ok(f)) return kEof;
    if (LockGuard::run_short(stream_lock(f), [&] { return stream_put_buffered(c, f); })) return c & 0xFF;
    return fputc_guarded(c, f);
}

int putc(int c, FILE *f) { return fputc(c, f); }

int _fputchar(int c) { return fputc(c, *xdata::stdout); }

int putchar(int c) { return fputc(c, *xdata::stdout); }

}  // namespace vrx
