// perror: the text of errno, after the caller's prefix, on standard error.
#include "runtime/exported_data.h"
#include "runtime/messages/messages.h"
#include "stdio/stdio_functions.h"
#include "stdio/stream_internal.h"
#include "string/string_functions.h"

namespace vrx {

void perror(const char *s) {
    // _strerror ends its text with the line feed that perror writes.
    int saved_errno = _CrtGetLocalData()->errno_value;
    const char *text = _strerror(s);
    FILE *f = *xdata::stderr;
    if (text == nullptr || f == nullptr) return;
    LockGuard guard(stream_lock(f), FatalSite::kPerrorRelease);
    if (!guard.held()) return;
    stream_write_unlocked(f, text, strlen(text));
    _CrtGetLocalData()->errno_value = saved_errno;
}

}  // namespace vrx
