// bsearch: a binary search of a sorted array.
#include "string/string_functions.h"

namespace vrx {

namespace {

using u8 = unsigned char;

}  // namespace

// Keeps the probe at index count / 2 of the elements still possible and moves it straight from one
// middle to the next. Among equal elements, whichever is probed first is returned.
void *bsearch(const void *key, const void *base, size_t count, size_t size, CompareFunction compare) {
    auto *probe = static_cast<const u8 *>(base) + (count / 2) * size;
    while (count != 0) {
        int r = compare(key, probe);
        if (r == 0) return const_cast<u8 *>(probe);
        if (r < 0) {
            // Of seven elements the probe is at 3; "less" leaves three and moves it back 2, to
            // index 1.
            probe -= ((count + 2) / 4) * size;
            count /= 2;
        } else {
            probe += ((count + 3) / 4) * size;
            count = (count - 1) / 2;
        }
    }
    return nullptr;
}

}  // namespace vrx
