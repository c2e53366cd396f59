// _swab: copies pairs of bytes, swapping each pair; an odd last byte
// leaves a zero in its place.
#include "string/string_functions.h"

namespace vrx {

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
