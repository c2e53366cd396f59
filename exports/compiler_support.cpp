// The compiler emits calls to memcpy, memmove, memset and memcmp for block
// copies and fills.  Until the string functions provide them, these
// definitions satisfy those calls inside the shared library; the version
// script keeps them local, so they are never exported.
#include <cstddef>

#define VRX_PRIVATE extern "C" __attribute__((used))

VRX_PRIVATE void *memcpy(void *dst, const void *src, std::size_t n) {
    auto *d = static_cast<unsigned char *>(dst);
    auto *s = static_cast<const unsigned char *>(src);
    while (n-- != 0) *d++ = *s++;
    return dst;
}

VRX_PRIVATE void *memmove(void *dst, const void *src, std::size_t n) {
    auto *d = static_cast<unsigned char *>(dst);
    auto *s = static_cast<const unsigned char *>(src);
    if (d < s) {
        while (n-- != 0) *d++ = *s++;
    } else {
        while (n != 0) {
            --n;
            d[n] = s[n];
        }
    }
    return dst;
}

VRX_PRIVATE void *memset(void *dst, int c, std::size_t n) {
    auto *d = static_cast<unsigned char *>(dst);
    while (n-- != 0) *d++ = static_cast<unsigned char>(c);
    return dst;
}

VRX_PRIVATE int memcmp(const void *a, const void *b, std::size_t n) {
    auto *x = static_cast<const unsigned char *>(a);
    auto *y = static_cast<const unsigned char *>(b);
    for (; n != 0; --n, ++x, ++y)
        if (*x != *y) return *x < *y ? -1 : 1;
    return 0;
}
