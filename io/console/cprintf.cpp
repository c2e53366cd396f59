// _cprintf: formatted output to the screen.
#include "format/printf_engine.h"
#include "io/console/console.h"
#include "runtime/runtime_data.h"
#include "runtime/runtime_lock.h"
#include "runtime/sys/sys.h"

namespace vrx {

namespace {

constexpr std::size_t kScreenBufferSize = 496;

struct ScreenSink {
    char buffer[kScreenBufferSize];
};

bool drain_to_screen(fmt::Output<char> &out) {
    auto *sink = static_cast<ScreenSink *>(out.target);
    auto n = static_cast<std::uint32_t>(out.cursor - sink->buffer);
    if (n != 0) {
        std::uint32_t rc = _SysVioWrtTTY(sink->buffer, n);
        if (rc != 0) {
            set_os_error(rc);
            return false;
        }
    }
    out.cursor = sink->buffer;
    out.room = kScreenBufferSize;
    return true;
}

}  // namespace

// The output is collected and written (as _cputs writes) whenever the
// buffer is full and at the end, all under the console lock.
int _cprintf(const char *format, ...) {
    if (format == nullptr) return -1;
    LockGuard guard(&runtime_globals.console_lock, FatalSite::kCprintfRelease);
    if (!guard.held()) return -1;
    ScreenSink sink;
    fmt::Output<char> out{sink.buffer, kScreenBufferSize, drain_to_screen, &sink};
    fmt::VaList args;
    __builtin_va_start(args, format);
    int result = fmt::format_output(out, format, args, fmt::Dialect::ansi);
    __builtin_va_end(args);
    if (out.failed || !drain_to_screen(out)) return -1;
    return result;
}

}  // namespace vrx
