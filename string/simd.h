// 16-byte vector helpers for the scanning functions.  Functions using them
// carry VRX_SSE2 and run only when cpu_has_sse2() is true.  Aligned 16-byte
// loads never cross into another page, so a scan may read past the end of a
// string within the aligned block that holds its terminator.
#ifndef VRX_STRING_SIMD_H
#define VRX_STRING_SIMD_H

#include <cstdint>

namespace vrx::simd {

typedef char v16 __attribute__((vector_size(16), may_alias));
typedef char v16u __attribute__((vector_size(16), may_alias, aligned(1)));

#define VRX_SSE2 __attribute__((target("sse2"), no_sanitize("address")))

VRX_SSE2 inline v16 splat(unsigned char c) {
    char x = static_cast<char>(c);
    return v16{x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x};
}
VRX_SSE2 inline unsigned eq_mask(v16 a, v16 b) {
    return static_cast<unsigned>(__builtin_ia32_pmovmskb128(__builtin_ia32_pcmpeqb128(a, b)));
}
VRX_SSE2 inline unsigned mask_of(v16 a) { return static_cast<unsigned>(__builtin_ia32_pmovmskb128(a)); }
VRX_SSE2 inline v16 cmpeq(v16 a, v16 b) { return __builtin_ia32_pcmpeqb128(a, b); }
VRX_SSE2 inline v16 load_aligned(const void *p) { return *static_cast<const v16 *>(p); }
VRX_SSE2 inline v16 load_unaligned(const void *p) { return *static_cast<const v16u *>(p); }
VRX_SSE2 inline void store_aligned(void *p, v16 v) { *static_cast<v16 *>(p) = v; }
VRX_SSE2 inline void store_unaligned(void *p, v16 v) { *static_cast<v16u *>(p) = v; }
VRX_SSE2 inline v16 min_u8(v16 a, v16 b) { return __builtin_ia32_pminub128(a, b); }

// The order of two blocks from the mask of their differing bytes (not 0):
// the first differing byte decides, as an unsigned value.
VRX_SSE2 inline int first_difference(const unsigned char *a, const unsigned char *b, unsigned ne) {
    unsigned k = __builtin_ctz(ne);
    return a[k] < b[k] ? -1 : 1;
}

// The 16-byte aligned block that holds p.
inline const unsigned char *align16(const unsigned char *p) {
    return reinterpret_cast<const unsigned char *>(reinterpret_cast<std::uintptr_t>(p) & ~std::uintptr_t{15});
}

// True if a 16-byte load at p stays within p's page.
inline bool fits_in_page(const void *p) { return (reinterpret_cast<std::uintptr_t>(p) & 4095u) <= 4080u; }

}  // namespace vrx::simd

#endif
