// The printf functions with a wide string sink of at most n characters.
//
// Each piece of output is cut to the room left.  When the room is used up
// the last stored character becomes the terminating zero and the result is
// -1; otherwise the terminator follows the output.  With no room at all
// nothing is stored.
#include "format/printf_engine.h"
#include "format/stdio_format.h"

namespace vrx {

namespace {

using fmt::Dialect;
using fmt::Output;

bool discard_drain(Output<char16_t> &out) {
    out.discarding = true;
    return true;
}

int to_wide_string(char16_t *buffer, std::size_t n, const char16_t *format, fmt::VaList args, Dialect dialect) {
    if (format == nullptr) {
        set_errno(fmt::kErrnoBadArgument);
        return -1;
    }
    Output<char16_t> out{buffer, n, discard_drain, nullptr};
    int result = fmt::format_output(out, format, args, dialect);
    if (out.count >= n) {
        if (n != 0) buffer[n - 1] = 0;
        return -1;
    }
    buffer[out.count] = 0;
    return result;
}

}  // namespace

namespace fmt {

int __wdofmto(int kind, void *target, const char16_t *format, VaList args, Dialect dialect) {
    if (kind < 0) {
        std::size_t n = static_cast<std::size_t>(-static_cast<long long>(kind));
        return to_wide_string(static_cast<char16_t *>(target), n, format, args, dialect);
    }
    set_errno(kErrnoBadArgument);
    return -1;
}

}  // namespace fmt

int vswprintf(char16_t *buffer, std::size_t n, const char16_t *format, fmt::VaList args) {
    return to_wide_string(buffer, n, format, args, Dialect::ansi);
}

int _vswprintfieee(char16_t *buffer, std::size_t n, const char16_t *format, fmt::VaList args) {
    return to_wide_string(buffer, n, format, args, Dialect::ieee);
}

int _swprintfansi(char16_t *buffer, std::size_t n, const char16_t *format, ...) {
    fmt::VaList args;
    __builtin_va_start(args, format);
    int result = to_wide_string(buffer, n, format, args, Dialect::ansi);
    __builtin_va_end(args);
    return result;
}

int _swprintfieee(char16_t *buffer, std::size_t n, const char16_t *format, ...) {
    fmt::VaList args;
    __builtin_va_start(args, format);
    int result = to_wide_string(buffer, n, format, args, Dialect::ieee);
    __builtin_va_end(args);
    return result;
}

}  // namespace vrx
