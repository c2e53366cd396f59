// _assert: the report of a failed assertion.
#include "runtime/messages/messages.h"
#include "runtime/signals/signals.h"
#include "string/digit_writer.h"

namespace vrx {

void _assert(const char *expression, const char *file, unsigned line) {
    char digits[kDigitTextMax];
    write_unsigned(digits, line);
    const char *inserts[3] = {expression != nullptr ? expression : "", file != nullptr ? file : "", digits};
    _PrintErrMsg(101, inserts, 3);
    abort();
}

}  // namespace vrx
