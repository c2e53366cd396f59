// strcat, ending with the debug hook.
#include "string/debug_hook.h"
#include "string/string_functions.h"

namespace vrx {

char *strcat(char *dst, const char *src) {
    char *end = dst + strlen(dst);
    memcpy(end, src, strlen(src) + 1);
    return static_cast<char *>(debug_hook(dst, static_cast<size_t>(-1)));
}

}  // namespace vrx
