// wmemcpy: a block copy of 16-bit units.
#include "string/string_functions.h"

namespace vrx {

char16_t *wmemcpy(char16_t *dst, const char16_t *src, size_t n) {
    return static_cast<char16_t *>(memcpy(dst, src, n * 2));
}

}  // namespace vrx
