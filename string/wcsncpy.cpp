// wcsncpy: a counted wide string copy padded with zeros.
#include "string/string_functions.h"

namespace vrx {

char16_t *wcsncpy(char16_t *dst, const char16_t *src, size_t n) {
    size_t i = 0;
    for (; i < n && src[i] != 0; ++i) dst[i] = src[i];
    for (; i < n; ++i) dst[i] = 0;
    return dst;
}

}  // namespace vrx
