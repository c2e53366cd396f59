// fgets and gets: a line from a stream.
#include "runtime/exported_data.h"
#include "stdio/stdio_functions.h"
#include "stdio/stream_internal.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

// Stores up to `limit` bytes, stopping after a line feed; the count stored.
std::size_t read_line(FILE *f, char *s, std::size_t limit) {
    std::size_t n = 0;
    while (n < limit) {
        if (f->_last_op == kOpRead && f->_available != 0) {
            // Straight from the buffer, up to the line feed.
            std::uint32_t span = f->_available < limit - n ? f->_available : static_cast<std::uint32_t>(limit - n);
            // With "ab", a line feed and "cd" buffered and room for all five, lf lies 2 past _cur,
            // so take is 3: the line feed is copied and "cd" stays for the next read.
            const auto *lf = static_cast<const char *>(memchr(f->_cur, '\n', span));
            std::uint32_t take = lf != nullptr ? static_cast<std::uint32_t>(lf - f->_cur) + 1 : span;
            memcpy(s + n, f->_cur, take);
            f->_cur += take;
            f->_available -= take;
            n += take;
            if (lf != nullptr) break;
            continue;
        }
        // Reached when nothing is buffered or the last operation was not a read; the loop then
        // goes back to copying in bulk once the buffer holds data.
        int c = stream_getc_unlocked(f);
        if (c == kEof) break;
        s[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    return n;
}

}  // namespace

char *fgets(char *s, int n, FILE *f) {
    if (!stream_argument_ok(f)) return nullptr;
    LockGuard guard(stream_lock(f), FatalSite::kFgetsRelease);
    if (!guard.held()) return nullptr;
    if (n <= 0) {
        // The error bit stays set until it is cleared, and stream_flush refuses the stream
        // meanwhile.
        f->_status |= kStatusError;
        return nullptr;
    }
    if (n == 1) {
        s[0] = 0;
        return s;
    }
    // One place is kept for the terminating zero: n of 80 reads at most 79 bytes.
    std::size_t got = read_line(f, s, static_cast<std::size_t>(n - 1));
    // Null only when not one byte was read; a last line without a line feed is still returned.
    if (got == 0) return nullptr;
    s[got] = 0;
    return s;
}

char *gets(char *s) {
    FILE *f = *xdata::stdin;
    if (!stream_argument_ok(f)) return nullptr;
    LockGuard guard(stream_lock(f), FatalSite::kGetsRelease);
    if (!guard.held()) return nullptr;
    std::size_t n = 0;
    // Tells an empty line from the end of the file: a lone line feed leaves n at 0 but any true,
    // so the result is an empty string and not null.
    bool any = false;
    for (;;) {
        int c = stream_getc_unlocked(f);
        if (c == kEof) break;
        any = true;
        if (c == '\n') break;
        s[n++] = static_cast<char>(c);
    }
    if (!any) return nullptr;
    s[n] = 0;
    return s;
}

}  // namespace vrx
