// The scanf functions with a string source: sscanf and its dialect forms,
// and the wide string forms.
#include "format/scanf_engine.h"
#include "format/stdio_format.h"

namespace vrx {

namespace {

using fmt::Dialect;

// Scans values out of a zero-terminated string, narrow or wide. The public functions all go
// through from_string, which settles null arguments and then passes the string, format and dialect
// to scan_string. The variadic ones keep the result in a local so that the argument list can be
// ended before they return.
template <class Unit>
int from_string(const Unit *s, const Unit *format, fmt::VaList args, Dialect dialect) {
    // The format is tested first, so two null pointers give 0, while a null string alone gives -1,
    // as if the input had ended before the first assignment.
    if (format == nullptr) return 0;
    if (s == nullptr) return -1;
    return fmt::scan_string(s, format, args, dialect);
}

}  // namespace

int sscanf(const char *s, const char *format, ...) {
    fmt::VaList args;
    __builtin_va_start(args, format);
    int result = from_string(s, format, args, Dialect::ansi);
    __builtin_va_end(args);
    return result;
}

int _sscanfansi(const char *s, const char *format, ...) {
    fmt::VaList args;
    __builtin_va_start(args, format);
    int result = from_string(s, format, args, Dialect::ansi);
    __builtin_va_end(args);
    return result;
}

int _sscanfieee(const char *s, const char *format, ...) {
    fmt::VaList args;
    __builtin_va_start(args, format);
    int result = from_string(s, format, args, Dialect::ieee);
    __builtin_va_end(args);
    return result;
}

int vsscanf(const char *s, const char *format, fmt::VaList args) {
    return from_string(s, format, args, Dialect::ansi);
}

// Unit is deduced from both pointers, so the string and the format must have the same character
// width.
int _swscanfansi(const char16_t *s, const char16_t *format, ...) {
    fmt::VaList args;
    __builtin_va_start(args, format);
    int result = from_string(s, format, args, Dialect::ansi);
    __builtin_va_end(args);
    return result;
}

int _swscanfieee(const char16_t *s, const char16_t *format, ...) {
    fmt::VaList args;
    __builtin_va_start(args, format);
    int result = from_string(s, format, args, Dialect::ieee);
    __builtin_va_end(args);
    return result;
}

}  // namespace vrx
