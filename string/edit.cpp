// In-place editing: strlwr, strupr, strrev, _swab.  The case maps are the
// current locale's.
#include "nls/char_tables.h"
#include "string/string_functions.h"

namespace vrx {

char *strlwr(char *s) {
    for (char *p = s; *p != '\0'; ++p) *p = static_cast<char>(lower_of(static_cast<unsigned char>(*p)));
    return s;
}

char *strupr(char *s) {
    for (char *p = s; *p != '\0'; ++p) *p = static_cast<char>(upper_of(static_cast<unsigned char>(*p)));
    return s;
}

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

void _swab(char *src, char *dst, int n) {
    while (n > 1) {
        char first = src[0], second = src[1];
        dst[0] = second;
        dst[1] = first;
        src += 2;
        dst += 2;
        n -= 2;
    }
    if (n == 1) *dst = '\0';
}

}  // namespace vrx
