// wcsrchr: the last occurrence of a unit in a wide string.
#include "string/string_functions.h"

namespace vrx {

char16_t *wcsrchr(const char16_t *s, char16_t c) {
    const char16_t *found = nullptr;
    for (;; ++s) {
        if (*s == c) found = s;
        if (*s == 0) return const_cast<char16_t *>(found);
    }
}

}  // namespace vrx
