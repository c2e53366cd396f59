// memcmp: gives exactly -1, 0 or 1; bytes compare as unsigned values.  An
// indirect function (string/string_forms.h).
#include <cstdint>

#include "string/simd.h"
#include "string/string_forms.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

using u8 = unsigned char;
using namespace simd;

VRX_SSE2 inline int memcmp_vec(const u8 *a, const u8 *b, size_t n) {
    size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        v16 e = cmpeq(load_unaligned(a + i), load_unaligned(b + i)) &
                cmpeq(load_unaligned(a + i + 16), load_unaligned(b + i + 16)) &
                cmpeq(load_unaligned(a + i + 32), load_unaligned(b + i + 32)) &
                cmpeq(load_unaligned(a + i + 48), load_unaligned(b + i + 48));
        if (mask_of(e) != 0xffffu) break;
    }
    for (; i + 16 <= n; i += 16) {
        unsigned ne = ~eq_mask(load_unaligned(a + i), load_unaligned(b + i)) & 0xffffu;
        if (ne != 0) return first_difference(a + i, b + i, ne);
    }
    if (i < n) {
        // The last, partial block: a load that ends at the last byte.
        size_t at = n - 16;
        unsigned ne = ~eq_mask(load_unaligned(a + at), load_unaligned(b + at)) & 0xffffu;
        if (ne != 0) return first_difference(a + at, b + at, ne);
    }
    return 0;
}

inline std::uint32_t ld4(const u8 *p) {
    std::uint32_t v;
    __builtin_memcpy(&v, p, 4);
    return v;
}

// Blocks of fewer than 16 bytes: from 4 bytes on, two or four 4-byte words
// (the last ones ending at the last byte, overlapping the first), compared
// as big-endian numbers, which orders them as their bytes; below 4 bytes
// one by one.
inline __attribute__((always_inline)) int memcmp_short(const u8 *x, const u8 *y, size_t n) {
    if (n >= 4) {
        std::uint32_t wa, wb;
        if (n >= 8) {
            if ((wa = ld4(x)) != (wb = ld4(y))) goto differ;
            if ((wa = ld4(x + 4)) != (wb = ld4(y + 4))) goto differ;
            if ((wa = ld4(x + n - 8)) != (wb = ld4(y + n - 8))) goto differ;
        } else {
            if ((wa = ld4(x)) != (wb = ld4(y))) goto differ;
        }
        if ((wa = ld4(x + n - 4)) != (wb = ld4(y + n - 4))) goto differ;
        return 0;
    differ:
        return __builtin_bswap32(wa) < __builtin_bswap32(wb) ? -1 : 1;
    }
    for (size_t i = 0; i < n; ++i)
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    return 0;
}

}  // namespace

namespace string_forms {

int memcmp_plain(const void *a, const void *b, size_t n) {
    auto *x = static_cast<const u8 *>(a);
    auto *y = static_cast<const u8 *>(b);
    if (n < 16) return memcmp_short(x, y, n);
    for (size_t i = 0; i < n; ++i)
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    return 0;
}

VRX_SSE2 int memcmp_sse2(const void *a, const void *b, size_t n) {
    auto *x = static_cast<const u8 *>(a);
    auto *y = static_cast<const u8 *>(b);
    if (n < 16) return memcmp_short(x, y, n);
    return memcmp_vec(x, y, n);
}

}  // namespace string_forms

VRX_STRING_INDIRECT(memcmp, int, (const void *a, const void *b, size_t n));

}  // namespace vrx
