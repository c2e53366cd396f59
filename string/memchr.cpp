// memchr: the first occurrence of a byte in a block (an indirect function:
// string/string_forms.h).
#include <cstdint>

#include "string/simd.h"
#include "string/string_forms.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

using u8 = unsigned char;
using namespace simd;

VRX_SSE2 inline void *memchr_vec(const u8 *s, u8 c, size_t n) {
    const v16 cc = splat(c);
    // A count beyond the end of the address space reads until a match.
    size_t room = ~reinterpret_cast<std::uintptr_t>(s);
    const u8 *end = s + (n < room ? n : room);
    if (n <= 64 && (reinterpret_cast<std::uintptr_t>(s) & 4095u) <= 4096u - 64u) {
        // A short block whose first 64 bytes lie in one page: two masks of
        // 32 bytes each.
        unsigned lo = eq_mask(load_unaligned(s), cc) | eq_mask(load_unaligned(s + 16), cc) << 16;
        if (n <= 32) {
            if (n < 32) lo &= (1u << n) - 1;
            return lo != 0 ? const_cast<u8 *>(s + __builtin_ctz(lo)) : nullptr;
        }
        if (lo != 0) return const_cast<u8 *>(s + __builtin_ctz(lo));
        unsigned hi = eq_mask(load_unaligned(s + 32), cc) | eq_mask(load_unaligned(s + 48), cc) << 16;
        if (n < 64) hi &= (1u << (n - 32)) - 1;
        return hi != 0 ? const_cast<u8 *>(s + 32 + __builtin_ctz(hi)) : nullptr;
    }
    const u8 *p = s;
    unsigned m;
    // Up to 64 bytes with unaligned loads while they stay in the page.
    for (int k = 0; k < 4 && fits_in_page(p); ++k) {
        size_t left = static_cast<size_t>(end - p);
        m = eq_mask(load_unaligned(p), cc);
        if (left < 16) m &= (1u << left) - 1;
        if (m != 0) return const_cast<u8 *>(p + __builtin_ctz(m));
        if (left <= 16) return nullptr;
        p += 16;
    }
    {
        const u8 *q = p;
        p = align16(q);
        unsigned off = static_cast<unsigned>(q - p);
        m = eq_mask(load_aligned(p), cc) >> off << off;
        if (m != 0) {
            q = p + __builtin_ctz(m);
            return q < end ? const_cast<u8 *>(q) : nullptr;
        }
        p += 16;
    }
    while (p < end) {
        while (end - p >= 64) {
            v16 e = cmpeq(load_aligned(p), cc) | cmpeq(load_aligned(p + 16), cc) |
                    cmpeq(load_aligned(p + 32), cc) | cmpeq(load_aligned(p + 48), cc);
            if (mask_of(e) != 0) break;
            p += 64;
        }
        if (p >= end) return nullptr;
        m = eq_mask(load_aligned(p), cc);
        if (m != 0) {
            const u8 *q = p + __builtin_ctz(m);
            return q < end ? const_cast<u8 *>(q) : nullptr;
        }
        p += 16;
    }
    return nullptr;
}

}  // namespace

namespace string_forms {

void *memchr_plain(const void *s, int c, size_t n) {
    auto *p = static_cast<const u8 *>(s);
    for (size_t i = 0; i < n; ++i)
        if (p[i] == static_cast<u8>(c)) return const_cast<u8 *>(p + i);
    return nullptr;
}

VRX_SSE2 void *memchr_sse2(const void *s, int c, size_t n) {
    if (n == 0) return nullptr;
    return memchr_vec(static_cast<const u8 *>(s), static_cast<u8>(c), n);
}

}  // namespace string_forms

VRX_STRING_INDIRECT(memchr, void *, (const void *s, int c, size_t n));

}  // namespace vrx
