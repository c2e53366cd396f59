// wcschr: the first occurrence of a unit in a wide string.
#include "string/string_functions.h"

namespace vrx {

char16_t *wcschr(const char16_t *s, char16_t c) {
    for (;; ++s) {
        if (*s == c) return const_cast<char16_t *>(s);
        if (*s == 0) return nullptr;
    }
}

}  // namespace vrx
