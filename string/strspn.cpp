// strspn: the length of the leading run of bytes in a set.
#include "string/char_set.h"
#include "string/string_functions.h"

namespace vrx {

size_t strspn(const char *s, const char *set) {
    size_t n = 0;
    while (s[n] != '\0' && in_set(static_cast<unsigned char>(s[n]), set)) ++n;
    return n;
}

}  // namespace vrx
