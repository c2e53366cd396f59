// wcsspn: the length of the leading run of units in a set.
#include "string/char_set.h"
#include "string/string_functions.h"

namespace vrx {

size_t wcsspn(const char16_t *s, const char16_t *set) {
    size_t n = 0;
    while (s[n] != 0 && in_set(s[n], set)) ++n;
    return n;
}

}  // namespace vrx
