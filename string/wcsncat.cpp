// wcsncat: a counted wide append.
#include "string/string_functions.h"

namespace vrx {

char16_t *wcsncat(char16_t *dst, const char16_t *src, size_t n) {
    char16_t *end = dst + wcslen(dst);
    size_t i = 0;
    for (; i < n && src[i] != 0; ++i) end[i] = src[i];
    end[i] = 0;
    return dst;
}

}  // namespace vrx
