// wcslen: the length of a wide string in units.
#include "string/string_functions.h"

namespace vrx {

size_t wcslen(const char16_t *s) {
    const char16_t *p = s;
    while (*p != 0) ++p;
    return static_cast<size_t>(p - s);
}

}  // namespace vrx
