// strnset: fills at most n bytes of a string, ending with the debug hook.
#include "string/debug_hook.h"
#include "string/string_functions.h"

namespace vrx {

char *strnset(char *s, int c, size_t n) {
    size_t len = 0;
    while (len < n && s[len] != '\0') ++len;
    fill_bytes(s, c, len);
    return static_cast<char *>(debug_hook(s, len));
}

}  // namespace vrx
