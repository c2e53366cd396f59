// _cscanf: formatted input from the keyboard, echoed as _getche echoes.
#include "format/scanf_engine.h"
#include "io/console/console.h"
#include "runtime/deferral.h"

namespace vrx {

namespace {

// The key read of _getche, and the push-back of _ungetch for the character
// the engine does not take.
int console_get(void *) { return console_read_key(true); }
void console_unget(void *, int c) { _ungetch(c); }

}  // namespace

// Each character comes from the key read, which takes the console lock for
// itself (and waits for a key without it), so the scan as a whole holds no
// lock the key read needs.
int _cscanf(const char *format, ...) {
    if (format == nullptr) return 0;
    fmt::VaList args;
    __builtin_va_start(args, format);
    DeferralScope deferral;
    int result = fmt::scan_input(fmt::Source{console_get, console_unget, nullptr}, format, args, fmt::Dialect::ansi);
    __builtin_va_end(args);
    return result;
}

}  // namespace vrx
