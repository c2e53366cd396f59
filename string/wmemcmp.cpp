// wmemcmp: the difference of the first differing units, as unsigned values.
#include "string/string_functions.h"

namespace vrx {

int wmemcmp(const char16_t *a, const char16_t *b, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return static_cast<int>(a[i]) - static_cast<int>(b[i]);
    return 0;
}

}  // namespace vrx
