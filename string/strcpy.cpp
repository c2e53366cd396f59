// strcpy, ending with the debug hook.
#include "string/debug_hook.h"
#include "string/string_functions.h"

namespace vrx {

char *strcpy(char *dst, const char *src) {
    size_t n = strlen(src);
    memcpy(dst, src, n + 1);
    return static_cast<char *>(debug_hook(dst, static_cast<size_t>(-1)));
}

}  // namespace vrx
