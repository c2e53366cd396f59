// The printf functions with a narrow string sink: sprintf and its
// relatives (no length limit) and snprintf and vsnprintf (at most n - 1
// characters stored, the length of the whole output returned).
#include "format/printf_engine.h"
#include "format/stdio_format.h"

namespace vrx {

namespace {

using fmt::Dialect;
using fmt::Output;

// Formats into a caller's char buffer by running the shared engine over an Output, whose drain
// decides what happens when the room runs out. The unbounded forms go through to_string, which
// pairs a huge room with a drain that refuses; the bounded ones go through vsnprintf, whose drain
// switches the sink to discarding. Both write the terminator themselves once the engine has
// returned.
bool never_drains(Output<char> &) { return false; }

// Beyond the limit the output is only counted.
bool discard_drain(Output<char> &out) {
    out.discarding = true;
    return true;
}

}  // namespace

namespace fmt {

int to_string(char *buffer, const char *format, VaList args, Dialect dialect) {
    // This returns before the buffer is touched, so after a null format the buffer has no new
    // terminator and must not be read as a string.
    if (format == nullptr) {
        set_errno(kErrnoBadArgument);
        return -1;
    }
    Output<char> out{buffer, ~std::size_t{0} / 2, never_drains, nullptr};
    int result = format_output(out, format, args, dialect);
    *out.cursor = '\0';
    return result;
}

}  // namespace fmt

using fmt::to_string;

int vsnprintf(char *buffer, std::size_t n, const char *format, fmt::VaList args) {
    if (format == nullptr) {
        set_errno(fmt::kErrnoBadArgument);
        return -1;
    }
    // One character is held back for the terminator. An n of 0 is tested first because n - 1 would
    // wrap round to the largest size_t.
    Output<char> out{buffer, n == 0 ? 0 : n - 1, discard_drain, nullptr};
    char *start = buffer;
    int result = fmt::format_output(out, format, args, Dialect::ansi);
    if (n != 0) {
        // With n 4 and five characters of output, count 5 is not below 3, so the zero goes to
        // start[3]; with two characters it goes to start[2].
        std::size_t stored = out.count < n - 1 ? static_cast<std::size_t>(out.count) : n - 1;
        start[stored] = '\0';
    }
    return result;
}

int snprintf(char *buffer, std::size_t n, const char *format, ...) {
    fmt::VaList args;
    __builtin_va_start(args, format);
    int result = vsnprintf(buffer, n, format, args);
    __builtin_va_end(args);
    return result;
}

int sprintf(char *buffer, const char *format, ...) {
    fmt::VaList args;
    __builtin_va_start(args, format);
    int result = to_string(buffer, format, args, Dialect::ansi);
    __builtin_va_end(args);
    return result;
}

int _sprintfansi(char *buffer, const char *format, ...) {
    fmt::VaList args;
    __builtin_va_start(args, format);
    int result = to_string(buffer, format, args, Dialect::ansi);
    __builtin_va_end(args);
    return result;
}

int _sprintfieee(char *buffer, const char *format, ...) {
    fmt::VaList args;
    __builtin_va_start(args, format);
    int result = to_string(buffer, format, args, Dialect::ieee);
    __builtin_va_end(args);
    return result;
}

int vsprintf(char *buffer, const char *format, fmt::VaList args) {
    return to_string(buffer, format, args, Dialect::ansi);
}

int _vsprintfieee(char *buffer, const char *format, fmt::VaList args) {
    return to_string(buffer, format, args, Dialect::ieee);
}

}  // namespace vrx
