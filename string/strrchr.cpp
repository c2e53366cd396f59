// strrchr: the last occurrence of a byte in a string.
#include "string/string_functions.h"

namespace vrx {

namespace {

using u8 = unsigned char;

}  // namespace

char *strrchr(const char *s, int c) {
    const char *found = nullptr;
    for (;; ++s) {
        if (static_cast<u8>(*s) == static_cast<u8>(c)) found = s;
        if (*s == '\0') return const_cast<char *>(found);
    }
}

}  // namespace vrx
