// The printf functions with a stream sink: printf and fprintf, their
// variable-argument-list forms and their dialect forms, and the narrow
// engine's entry __dofmto.
//
// The stream's lock is held for the whole call, so one call's output is
// never interleaved with other output to the stream.  The output is
// collected in a buffer on the frame and written whenever it fills and at
// the end.
#include "format/printf_engine.h"
#include "format/stdio_format.h"
#include "runtime/exported_data.h"
#include "stdio/stream_internal.h"

namespace vrx {

namespace fmt {

namespace {

inline constexpr std::size_t kStreamBufferSize = 496;

struct StreamSink {
    FILE *stream;
    char buffer[kStreamBufferSize];
};

bool drain_to_stream(Output<char> &out) {
    auto *sink = static_cast<StreamSink *>(out.target);
    auto n = static_cast<std::size_t>(out.cursor - sink->buffer);
    if (n != 0 && stream_write_unlocked(sink->stream, sink->buffer, n) != n) return false;
    out.cursor = sink->buffer;
    out.room = kStreamBufferSize;
    return true;
}

}  // namespace

int to_stream(FILE *f, const char *format, VaList args, Dialect dialect) {
    if (format == nullptr) {
        set_errno(kErrnoBadArgument);
        return -1;
    }
    if (!stream_argument_ok(f)) return -1;
    LockGuard guard(stream_lock(f), FatalSite::kDofmtoRelease);
    if (!guard.held()) return -1;
    // Byte oriented even when nothing is transferred.
    if (f->_orientation == 0) f->_orientation = -1;
    StreamSink sink{f, {}};
    Output<char> out{sink.buffer, kStreamBufferSize, drain_to_stream, &sink};
    int result = format_output(out, format, args, dialect);
    if (out.failed || !drain_to_stream(out)) return -1;
    return result;
}

int __dofmto(int kind, void *target, const char *format, VaList args, Dialect dialect) {
    if (kind == kSinkStream) return to_stream(static_cast<FILE *>(target), format, args, dialect);
    if (kind == kSinkString) return to_string(static_cast<char *>(target), format, args, dialect);
    set_errno(kErrnoBadArgument);
    return -1;
}

}  // namespace fmt

using fmt::Dialect;

int vfprintf(FILE *f, const char *format, fmt::VaList args) { return fmt::to_stream(f, format, args, Dialect::ansi); }

int _vfprintfieee(FILE *f, const char *format, fmt::VaList args) {
    return fmt::to_stream(f, format, args, Dialect::ieee);
}

int vprintf(const char *format, fmt::VaList args) {
    return fmt::to_stream(*xdata::stdout, format, args, Dialect::ansi);
}

int _vprintfieee(const char *format, fmt::VaList args) {
    return fmt::to_stream(*xdata::stdout, format, args, Dialect::ieee);
}

int fprintf(FILE *f, const char *format, ...) {
    fmt::VaList args;
    __builtin_va_start(args, format);
    int result = fmt::to_stream(f, format, args, Dialect::ansi);
    __builtin_va_end(args);
    return result;
}

int _fprintfansi(FILE *f, const char *format, ...) {
    fmt::VaList args;
    __builtin_va_start(args, format);
    int result = fmt::to_stream(f, format, args, Dialect::ansi);
    __builtin_va_end(args);
    return result;
}

int _fprintfieee(FILE *f, const char *format, ...) {
    fmt::VaList args;
    __builtin_va_start(args, format);
    int result = fmt::to_stream(f, format, args, Dialect::ieee);
    __builtin_va_end(args);
    return result;
}

int printf(const char *format, ...) {
    fmt::VaList args;
    __builtin_va_start(args, format);
    int result = fmt::to_stream(*xdata::stdout, format, args, Dialect::ansi);
    __builtin_va_end(args);
    return result;
}

int _printfansi(const char *format, ...) {
    fmt::VaList args;
    __builtin_va_start(args, format);
    int result = fmt::to_stream(*xdata::stdout, format, args, Dialect::ansi);
    __builtin_va_end(args);
    return result;
}

int _printfieee(const char *format, ...) {
    fmt::VaList args;
    __builtin_va_start(args, format);
    int result = fmt::to_stream(*xdata::stdout, format, args, Dialect::ieee);
    __builtin_va_end(args);
    return result;
}

}  // namespace vrx
