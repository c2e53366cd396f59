// The scanf functions with a stream source: scanf and fscanf and their
// dialect forms, and the narrow engine's entry __goscan.
//
// The stream's lock is held for the whole call; its bytes are read and
// given back as fgetc and ungetc do.
#include "format/scanf_engine.h"
#include "format/stdio_format.h"
#include "runtime/exported_data.h"
#include "stdio/stream_internal.h"

namespace vrx {

namespace fmt {

namespace {

int stream_get(void *context) { return stream_getc_unlocked(static_cast<FILE *>(context)); }
void stream_unget(void *context, int c) { stream_ungetc_unlocked(c, static_cast<FILE *>(context)); }

}  // namespace

int from_stream(FILE *f, const char *format, VaList args, Dialect dialect) {
    if (format == nullptr) return 0;
    if (f == nullptr) return -1;
    LockGuard guard(stream_lock(f), FatalSite::kGoscanRelease);
    if (!guard.held()) return -1;
    // Byte oriented even when nothing is transferred.
    if (f->_orientation == 0) f->_orientation = -1;
    return scan_input(Source{stream_get, stream_unget, f}, format, args, dialect);
}

int __goscan(int kind, void *source, const char *format, VaList args, Dialect dialect) {
    if (kind == kSinkStream) return from_stream(static_cast<FILE *>(source), format, args, dialect);
    if (format == nullptr) return 0;
    if (source == nullptr) return -1;
    return scan_string(static_cast<const char *>(source), format, args, dialect);
}

}  // namespace fmt

using fmt::Dialect;

int fscanf(FILE *f, const char *format, ...) {
    fmt::VaList args;
    __builtin_va_start(args, format);
    int result = fmt::from_stream(f, format, args, Dialect::ansi);
    __builtin_va_end(args);
    return result;
}

int _fscanfansi(FILE *f, const char *format, ...) {
    fmt::VaList args;
    __builtin_va_start(args, format);
    int result = fmt::from_stream(f, format, args, Dialect::ansi);
    __builtin_va_end(args);
    return result;
}

int _fscanfieee(FILE *f, const char *format, ...) {
    fmt::VaList args;
    __builtin_va_start(args, format);
    int result = fmt::from_stream(f, format, args, Dialect::ieee);
    __builtin_va_end(args);
    return result;
}

int scanf(const char *format, ...) {
    fmt::VaList args;
    __builtin_va_start(args, format);
    int result = fmt::from_stream(*xdata::stdin, format, args, Dialect::ansi);
    __builtin_va_end(args);
    return result;
}

int _scanfansi(const char *format, ...) {
    fmt::VaList args;
    __builtin_va_start(args, format);
    int result = fmt::from_stream(*xdata::stdin, format, args, Dialect::ansi);
    __builtin_va_end(args);
    return result;
}

int _scanfieee(const char *format, ...) {
    fmt::VaList args;
    __builtin_va_start(args, format);
    int result = fmt::from_stream(*xdata::stdin, format, args, Dialect::ieee);
    __builtin_va_end(args);
    return result;
}

}  // namespace vrx
