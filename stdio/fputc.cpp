// fputc and its relatives: one byte to a stream.
#include "runtime/exported_data.h"
#include "stdio/stdio_functions.h"
#include "stdio/stream_internal.h"

namespace vrx {

int fputc(int c, FILE *f) {
    if (!stream_argument_ok(f)) return kEof;
    LockGuard guard(stream_lock(f), FatalSite::kFputcRelease);
    if (!guard.held()) return kEof;
    return stream_putc_unlocked(c, f);
}

int putc(int c, FILE *f) { return fputc(c, f); }

int _fputchar(int c) { return fputc(c, *xdata::stdout); }

int putchar(int c) { return fputc(c, *xdata::stdout); }

}  // namespace vrx
