// wcsstr and wcswcs (the same search under its older name): the first
// occurrence of a wide string in another.
#include "string/string_functions.h"

namespace vrx {

char16_t *wcsstr(const char16_t *s, const char16_t *pattern) {
    if (*pattern == 0) return const_cast<char16_t *>(s);
    for (; *s != 0; ++s) {
        size_t i = 0;
        while (pattern[i] != 0 && pattern[i] == s[i]) ++i;
        if (pattern[i] == 0) return const_cast<char16_t *>(s);
        if (s[i] == 0) return nullptr;
    }
    return nullptr;
}

char16_t *wcswcs(const char16_t *s, const char16_t *pattern) { return wcsstr(s, pattern); }

}  // namespace vrx
