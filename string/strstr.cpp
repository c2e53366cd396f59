// strstr: the first occurrence of a string in another.
#include "string/string_functions.h"

namespace vrx {

namespace {

using u8 = unsigned char;

}  // namespace

char *strstr(const char *s, const char *pattern) {
    if (*pattern == '\0') return const_cast<char *>(s);
    const u8 first = static_cast<u8>(*pattern);
    for (;;) {
        s = strchr(s, first);
        if (s == nullptr) return nullptr;
        size_t i = 1;
        while (pattern[i] != '\0' && pattern[i] == s[i]) ++i;
        if (pattern[i] == '\0') return const_cast<char *>(s);
        if (s[i] == '\0') return nullptr;  // the rest of s is shorter than the pattern
        ++s;
    }
}

}  // namespace vrx
