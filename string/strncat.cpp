// strncat: a counted append, ending with the debug hook.
#include "string/debug_hook.h"
#include "string/string_functions.h"

namespace vrx {

char *strncat(char *dst, const char *src, size_t n) {
    char *end = dst + strlen(dst);
    const void *z = memchr(src, 0, n);
    size_t len = z != nullptr ? static_cast<size_t>(static_cast<const char *>(z) - src) : n;
    memcpy(end, src, len);
    end[len] = '\0';
    return static_cast<char *>(debug_hook(dst, static_cast<size_t>(-1)));
}

}  // namespace vrx
