// strncpy: a counted copy padded with zeros, ending with the debug hook.
#include "string/debug_hook.h"
#include "string/string_functions.h"

namespace vrx {

char *strncpy(char *dst, const char *src, size_t n) {
    const void *z = memchr(src, 0, n);
    size_t len = z != nullptr ? static_cast<size_t>(static_cast<const char *>(z) - src) : n;
    memcpy(dst, src, len);
    if (len < n) fill_bytes(dst + len, 0, n - len);
    return static_cast<char *>(debug_hook(dst, n));
}

}  // namespace vrx
