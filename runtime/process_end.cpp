// Ending the process: the fatal internal error path and _terminate.
#include <vrxplat/vrxplat.h>

#include "runtime/messages/messages.h"
#include "runtime/runtime_data.h"
#include "runtime/startup.h"
#include "runtime/sys/sys.h"
#include "string/digit_writer.h"

namespace vrx {

void _terminate(int code) { _SysExitProcess(static_cast<std::uint32_t>(code)); }

void _CrtInternalError(const char *function, unsigned line) {
    char digits[kDigitTextMax];
    write_unsigned(digits, line);
    const char *inserts[2] = {function, digits};
    _PrintErrMsg(99, inserts, 2);
    __atomic_or_fetch(&runtime_globals.flags, kFlagAbortInProgress, __ATOMIC_SEQ_CST);
    _terminate(99);
}

std::uint32_t runtime_init_term(std::uint32_t module, std::uint32_t flag) {
    if (flag == 0) {
        // Pending floating-point exceptions of whoever ran before us must not
        // surface in the library's first calculation.
        asm volatile("fnclex");
        if (_CRT_init() == -1) return 0;
        return 1;
    }
    if (_abort_in_progress()) return 1;
    _CRT_term();
    return 1;
}

}  // namespace vrx
