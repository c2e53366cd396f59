// wcscpy: a wide string copy.
#include "string/string_functions.h"

namespace vrx {

char16_t *wcscpy(char16_t *dst, const char16_t *src) {
    memcpy(dst, src, (wcslen(src) + 1) * 2);
    return dst;
}

}  // namespace vrx
