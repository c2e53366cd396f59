// _assert: the report of a failed assertion.
#include "runtime/messages.h"
#include "runtime/signals/signals.h"

namespace vrx {

void _assert(const char *expression, const char *file, unsigned line) {
    char digits[12];
    char *p = digits + sizeof digits;
    *--p = '\0';
    do {
        *--p = static_cast<char>('0' + line % 10);
        line /= 10;
    } while (line != 0);
    const char *inserts[3] = {expression != nullptr ? expression : "", file != nullptr ? file : "", p};
    _PrintErrMsg(101, inserts, 3);
    abort();
}

}  // namespace vrx
