// _lfind and _lsearch: a linear search of an array; _lsearch appends the
// key when it is not found.
#include "runtime/exported_data.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

using u8 = unsigned char;

}  // namespace

void *_lfind(const void *key, const void *base, unsigned *count, unsigned size, CompareFunction compare) {
    auto *e = static_cast<const u8 *>(base);
    for (unsigned i = 0; i < *count; ++i, e += size)
        if (compare(key, e) == 0) return const_cast<u8 *>(e);
    return nullptr;
}

void *_lsearch(const void *key, void *base, unsigned *count, unsigned size, CompareFunction compare) {
    void *found = _lfind(key, base, count, size, compare);
    if (found != nullptr) return found;
    u8 *end = static_cast<u8 *>(base) + static_cast<size_t>(*count) * size;
    (*xdata::_pfmemcpy)(end, key, size);
    ++*count;
    return end;
}

}  // namespace vrx
