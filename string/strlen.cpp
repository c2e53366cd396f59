// strlen: the length of a string (an indirect function: string/string_forms.h).
#include <cstdint>

#include "string/simd.h"
#include "string/string_forms.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

using u8 = unsigned char;
using namespace simd;

VRX_SSE2 inline size_t strlen_vec(const char *s) {
    auto a = reinterpret_cast<std::uintptr_t>(s);
    const char *p = reinterpret_cast<const char *>(a & ~std::uintptr_t{15});
    const v16 zero = {};
    unsigned m = fits_in_page(s) ? eq_mask(load_unaligned(s), zero) : eq_mask(load_aligned(p), zero) >> (a & 15);
    if (m != 0) return __builtin_ctz(m);
    if (fits_in_page(s)) p = reinterpret_cast<const char *>((a + 16) & ~std::uintptr_t{15}) - 16;
    // Single blocks up to a 64-byte boundary, then 64-byte blocks (which
    // never cross a page), then the block that holds the terminator.
    for (;;) {
        p += 16;
        if ((reinterpret_cast<std::uintptr_t>(p) & 63) == 0) break;
        m = eq_mask(load_aligned(p), zero);
        if (m != 0) return static_cast<size_t>(p - s) + __builtin_ctz(m);
    }
    for (;; p += 64) {
        v16 lo = __builtin_ia32_pminub128(load_aligned(p), load_aligned(p + 16));
        v16 hi = __builtin_ia32_pminub128(load_aligned(p + 32), load_aligned(p + 48));
        if (eq_mask(__builtin_ia32_pminub128(lo, hi), zero) != 0) break;
    }
    for (;; p += 16) {
        m = eq_mask(load_aligned(p), zero);
        if (m != 0) return static_cast<size_t>(p - s) + __builtin_ctz(m);
    }
}

}  // namespace

namespace string_forms {

size_t strlen_plain(const char *s) {
    const char *p = s;
    while (*p != '\0') ++p;
    return static_cast<size_t>(p - s);
}

VRX_SSE2 size_t strlen_sse2(const char *s) { return strlen_vec(s); }

}  // namespace string_forms

VRX_STRING_INDIRECT(strlen, size_t, (const char *s));

}  // namespace vrx
