// strpbrk: the first byte of a string that is in a set.
#include "string/char_set.h"
#include "string/string_functions.h"

namespace vrx {

char *strpbrk(const char *s, const char *set) {
    for (; *s != '\0'; ++s)
        if (in_set(static_cast<unsigned char>(*s), set)) return const_cast<char *>(s);
    return nullptr;
}

}  // namespace vrx
