// wcscat: appends a wide string.
#include "string/string_functions.h"

namespace vrx {

char16_t *wcscat(char16_t *dst, const char16_t *src) {
    wcscpy(dst + wcslen(dst), src);
    return dst;
}

}  // namespace vrx
