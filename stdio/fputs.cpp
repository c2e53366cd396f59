// fputs and puts: a string to a stream.
#include "runtime/exported_data.h"
#include "stdio/stdio_functions.h"
#include "stdio/stream_internal.h"
#include "string/string_functions.h"

namespace vrx {

// Measures the string and writes it as one counted block with the stream's lock held, giving 0 or
// kEof; an empty string succeeds without any write.
int fputs(const char *s, FILE *f) {
    if (!stream_argument_ok(f)) return kEof;
    LockGuard guard(stream_lock(f), FatalSite::kFputsRelease);
    if (!guard.held()) return kEof;
    std::size_t n = strlen(s);
    if (n == 0) return 0;
    return stream_write_unlocked(f, s, n) == n ? 0 : kEof;
}

int puts(const char *s) {
    FILE *f = *xdata::stdout;
    if (!stream_argument_ok(f)) return kEof;
    LockGuard guard(stream_lock(f), FatalSite::kPutsRelease);
    if (!guard.held()) return kEof;
    std::size_t n = strlen(s);
    if (n != 0 && stream_write_unlocked(f, s, n) != n) return kEof;
    // Written under the same lock as the text; an empty string still gets its newline.
    return stream_putc_unlocked('\n', f) == kEof ? kEof : 0;
}

}  // namespace vrx
