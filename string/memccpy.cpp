// memccpy: a copy that stops after the first occurrence of a byte.
#include "string/string_functions.h"

namespace vrx {

namespace {

using u8 = unsigned char;

}  // namespace

void *memccpy(void *dst, const void *src, int c, size_t n) {
    auto *d = static_cast<u8 *>(dst);
    auto *s = static_cast<const u8 *>(src);
    auto stop = static_cast<u8>(c);
    for (size_t i = 0; i < n; ++i) {
        d[i] = s[i];
        if (s[i] == stop) return d + i + 1;
    }
    return nullptr;
}

}  // namespace vrx
