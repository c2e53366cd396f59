// strncmp: gives exactly -1, 0 or 1; bytes compare as unsigned values.
#include "string/string_functions.h"

namespace vrx {

namespace {

using u8 = unsigned char;

}  // namespace

int strncmp(const char *a, const char *b, size_t n) {
    auto *x = reinterpret_cast<const u8 *>(a);
    auto *y = reinterpret_cast<const u8 *>(b);
    for (size_t i = 0; i < n; ++i) {
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
        if (x[i] == 0) break;
    }
    return 0;
}

}  // namespace vrx
