// wcsncmp: gives exactly -1, 0 or 1; units compare as unsigned values.
#include "string/string_functions.h"

namespace vrx {

int wcsncmp(const char16_t *a, const char16_t *b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
        if (a[i] == 0) break;
    }
    return 0;
}

}  // namespace vrx
