// wmemchr: the first occurrence of a unit in a block.
#include "string/string_functions.h"

namespace vrx {

char16_t *wmemchr(const char16_t *s, char16_t c, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (s[i] == c) return const_cast<char16_t *>(s + i);
    return nullptr;
}

}  // namespace vrx
