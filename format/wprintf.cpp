// The wide printf functions with a stream sink: the wide engine's output
// written as fputwc writes it (a single byte, or a lead byte and a trail
// byte), the stream made wide oriented.
#include <cstdint>

#include "format/printf_engine.h"
#include "format/stdio_format.h"
#include "runtime/exported_data.h"
#include "stdio/stream_internal.h"

namespace vrx {

namespace fmt {

namespace {

inline constexpr std::size_t kWideStreamBufferSize = 496;

struct WideStreamSink {
    FILE *stream;
    std::uint64_t drained = 0;  // characters of earlier buffers
    bool unwritable = false;    // a character had no form in the stream
    std::uint64_t unwritable_at = 0;  // the characters before the first one
    char16_t buffer[kWideStreamBufferSize];
};

enum class Put { written, unwritable, failed };

Put put_wide(FILE *f, char16_t wc) {
    int length = stream_wide_length(f, wc);  // 0 with errno 52 for no form
    if (length == 0) return Put::unwritable;
    if (length == 2 && stream_putc_unlocked(wc >> 8, f) == kEof) return Put::failed;
    return stream_putc_unlocked(wc & 0xFF, f) != kEof ? Put::written : Put::failed;
}

// A character with no form in the stream's code page is left out and the
// rest still written, as for a wide character that a narrow conversion
// cannot convert; only a failed write fails the sink.
bool drain_wide_to_stream(Output<char16_t> &out) {
    auto *sink = static_cast<WideStreamSink *>(out.target);
    for (char16_t *p = sink->buffer; p != out.cursor; ++p) {
        Put put = put_wide(sink->stream, *p);
        if (put == Put::failed) return false;
        if (put == Put::unwritable && !sink->unwritable) {
            sink->unwritable = true;
            sink->unwritable_at = sink->drained + static_cast<std::uint64_t>(p - sink->buffer);
        }
    }
    sink->drained += static_cast<std::uint64_t>(out.cursor - sink->buffer);
    out.cursor = sink->buffer;
    out.room = kWideStreamBufferSize;
    return true;
}

}  // namespace

int to_wide_stream(FILE *f, const char16_t *format, VaList args, Dialect dialect) {
    if (format == nullptr) {
        set_errno(kErrnoBadArgument);
        return -1;
    }
    if (!stream_argument_ok(f)) return -1;
    LockGuard guard(stream_lock(f), FatalSite::kWdofmtoRelease);
    if (!guard.held()) return -1;
    if (f->_orientation == 0) {
        f->_orientation = 1;
        stream_copy_lead_bytes(f);
    }
    if (!stream_check_write(f)) return -1;
    WideStreamSink sink{f, 0, false, 0, {}};
    Output<char16_t> out{sink.buffer, kWideStreamBufferSize, drain_wide_to_stream, &sink};
    int result = format_output(out, format, args, dialect);
    if (out.failed || !drain_wide_to_stream(out)) return -1;
    if (sink.unwritable) {
        auto unwritable = static_cast<int>(-static_cast<std::int64_t>(sink.unwritable_at) - 2);
        if (result >= 0 || unwritable > result) result = unwritable;  // the earlier of the two
    }
    return result;
}

}  // namespace fmt

using fmt::Dialect;

int vfwprintf(FILE *f, const char16_t *format, fmt::VaList args) {
    return fmt::to_wide_stream(f, format, args, Dialect::ansi);
}

int _vfwprintfieee(FILE *f, const char16_t *format, fmt::VaList args) {
    return fmt::to_wide_stream(f, format, args, Dialect::ieee);
}

int vwprintf(const char16_t *format, fmt::VaList args) {
    return fmt::to_wide_stream(*xdata::stdout, format, args, Dialect::ansi);
}

int _vwprintfieee(const char16_t *format, fmt::VaList args) {
    return fmt::to_wide_stream(*xdata::stdout, format, args, Dialect::ieee);
}

int _fwprintfansi(FILE *f, const char16_t *format, ...) {
    fmt::VaList args;
    __builtin_va_start(args, format);
    int result = fmt::to_wide_stream(f, format, args, Dialect::ansi);
    __builtin_va_end(args);
    return result;
}

int _fwprintfieee(FILE *f, const char16_t *format, ...) {
    fmt::VaList args;
    __builtin_va_start(args, format);
    int result = fmt::to_wide_stream(f, format, args, Dialect::ieee);
    __builtin_va_end(args);
    return result;
}

int _wprintfansi(const char16_t *format, ...) {
    fmt::VaList args;
    __builtin_va_start(args, format);
    int result = fmt::to_wide_stream(*xdata::stdout, format, args, Dialect::ansi);
    __builtin_va_end(args);
    return result;
}

int _wprintfieee(const char16_t *format, ...) {
    fmt::VaList args;
    __builtin_va_start(args, format);
    int result = fmt::to_wide_stream(*xdata::stdout, format, args, Dialect::ieee);
    __builtin_va_end(args);
    return result;
}

}  // namespace vrx
