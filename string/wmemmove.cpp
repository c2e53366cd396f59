// wmemmove: a block move of 16-bit units.
#include "string/string_functions.h"

namespace vrx {

char16_t *wmemmove(char16_t *dst, const char16_t *src, size_t n) {
    return static_cast<char16_t *>(memmove(dst, src, n * 2));
}

}  // namespace vrx
