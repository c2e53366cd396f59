// wcscmp: the difference of the first differing units, as unsigned values.
#include "string/string_functions.h"

namespace vrx {

int wcscmp(const char16_t *a, const char16_t *b) {
    for (;; ++a, ++b)
        if (*a != *b || *a == 0) return static_cast<int>(*a) - static_cast<int>(*b);
}

}  // namespace vrx
