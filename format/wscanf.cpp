// The wide scanf functions with a stream source: wide characters read as
// fgetwc reads them (a single byte, or a lead byte and its trail byte) and
// given back byte by byte.
#include "format/scanf_engine.h"
#include "format/stdio_format.h"
#include "runtime/exported_data.h"
#include "stdio/stream_internal.h"

namespace vrx {

namespace fmt {

namespace {

int wide_stream_get(void *context) {
    auto *f = static_cast<FILE *>(context);
    int lead = stream_getc_unlocked(f);
    if (lead == kEof || !stream_is_lead_byte(f, lead)) return lead;
    int trail = stream_getc_unlocked(f);
    if (trail == kEof || trail == 0) {
        // A lead byte without its trail ends the input, as in fgetwc.
        set_errno(kErrBadMultibyte);
        return kEof;
    }
    return lead * 256 + trail;
}

void wide_stream_unget(void *context, int c) {
    auto *f = static_cast<FILE *>(context);
    if (c > 0xFF) {
        stream_ungetc_unlocked(c & 0xFF, f);
        stream_ungetc_unlocked(c >> 8, f);
    } else {
        stream_ungetc_unlocked(c, f);
    }
}

}  // namespace

int from_wide_stream(FILE *f, const char16_t *format, VaList args, Dialect dialect) {
    if (format == nullptr) return 0;
    if (f == nullptr) return -1;
    LockGuard guard(stream_lock(f), FatalSite::kWgoscanRelease);
    if (!guard.held()) return -1;
    if (f->_orientation == 0) {
        f->_orientation = 1;
        stream_copy_lead_bytes(f);
    }
    return scan_input(Source{wide_stream_get, wide_stream_unget, f}, format, args, dialect);
}

}  // namespace fmt

using fmt::Dialect;

int _fwscanfansi(FILE *f, const char16_t *format, ...) {
    fmt::VaList args;
    __builtin_va_start(args, format);
    int result = fmt::from_wide_stream(f, format, args, Dialect::ansi);
    __builtin_va_end(args);
    return result;
}

int _fwscanfieee(FILE *f, const char16_t *format, ...) {
    fmt::VaList args;
    __builtin_va_start(args, format);
    int result = fmt::from_wide_stream(f, format, args, Dialect::ieee);
    __builtin_va_end(args);
    return result;
}

int _wscanfansi(const char16_t *format, ...) {
    fmt::VaList args;
    __builtin_va_start(args, format);
    int result = fmt::from_wide_stream(*xdata::stdin, format, args, Dialect::ansi);
    __builtin_va_end(args);
    return result;
}

int _wscanfieee(const char16_t *format, ...) {
    fmt::VaList args;
    __builtin_va_start(args, format);
    int result = fmt::from_wide_stream(*xdata::stdin, format, args, Dialect::ieee);
    __builtin_va_end(args);
    return result;
}

}  // namespace vrx
