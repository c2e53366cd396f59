// wcspbrk: the first unit of a wide string that is in a set.
#include "string/char_set.h"
#include "string/string_functions.h"

namespace vrx {

char16_t *wcspbrk(const char16_t *s, const char16_t *set) {
    for (; *s != 0; ++s)
        if (in_set(*s, set)) return const_cast<char16_t *>(s);
    return nullptr;
}

}  // namespace vrx
