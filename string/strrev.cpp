// strrev: reverses a string in place.
#include "string/string_functions.h"

namespace vrx {

char *strrev(char *s) {
    size_t n = strlen(s);
    if (n < 2) return s;
    for (char *lo = s, *hi = s + n - 1; lo < hi; ++lo, --hi) {
        char t = *lo;
        *lo = *hi;
        *hi = t;
    }
    return s;
}

}  // namespace vrx
