// memicmp: a block comparison without regard to case (the current locale's
// case map), giving the difference of the first differing lowered bytes.
#include "nls/char_tables.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

using u8 = unsigned char;

}  // namespace

int memicmp(const void *a, const void *b, size_t n) {
    auto *x = static_cast<const u8 *>(a);
    auto *y = static_cast<const u8 *>(b);
    for (size_t i = 0; i < n; ++i) {
        int d = static_cast<int>(lower_of(x[i])) - static_cast<int>(lower_of(y[i]));
        if (d != 0) return d;
    }
    return 0;
}

}  // namespace vrx
