// wmemset: fills a block with one 16-bit unit.
#include "string/string_functions.h"

namespace vrx {

char16_t *wmemset(char16_t *dst, char16_t c, size_t n) {
    for (size_t i = 0; i < n; ++i) dst[i] = c;
    return dst;
}

}  // namespace vrx
