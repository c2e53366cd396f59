// memset, and fill_bytes (memset without the debug hook, for the library's
// own clearing and filling).  memset is an indirect function
// (string/string_forms.h) and ends with the debug hook (string/debug_hook.h).
#include <cstdint>

#include "runtime/processor.h"
#include "string/debug_hook.h"
#include "string/simd.h"
#include "string/string_forms.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

using u8 = unsigned char;

inline void st4(u8 *p, std::uint32_t v) { __builtin_memcpy(p, &v, 4); }

inline void st2(u8 *p, std::uint16_t v) { __builtin_memcpy(p, &v, 2); }

// 17 bytes and more with 16-byte stores: the first and last 16 bytes
// unaligned, aligned stores between.
VRX_SSE2 void fill_sse2(u8 *d, u8 c, size_t n) {
    using namespace simd;
    v16 v = splat(c);
    store_unaligned(d, v);
    store_unaligned(d + n - 16, v);
    if (n <= 32) return;
    u8 *p = reinterpret_cast<u8 *>((reinterpret_cast<std::uintptr_t>(d) + 16) & ~std::uintptr_t{15});
    u8 *end = d + n - 16;
    for (; p + 64 <= end; p += 64) {
        store_aligned(p, v);
        store_aligned(p + 16, v);
        store_aligned(p + 32, v);
        store_aligned(p + 48, v);
    }
    for (; p < end; p += 16) store_aligned(p, v);
}

// Fills from this size on use 4-byte string stores even with SSE2.
inline constexpr size_t kStringStoreFrom = 2048;

// use_vector() says whether the 16-byte stores may be used; it is asked
// only for the sizes they serve.
template <typename UseVector>
inline __attribute__((always_inline)) void fill_as(u8 *d, u8 c, size_t n, UseVector use_vector) {
    std::uint32_t w = 0x01010101u * c;
    if (n > 16 && n < kStringStoreFrom && use_vector()) {
        fill_sse2(d, c, n);
        return;
    }
    if (n <= 16) {
        // Overlapping word stores cover every count from 4 to 16.
        if (n >= 4) {
            st4(d, w);
            st4(d + n - 4, w);
            if (n > 8) {
                st4(d + 4, w);
                st4(d + n - 8, w);
            }
        } else if (n >= 2) {
            st2(d, static_cast<std::uint16_t>(w));
            st2(d + n - 2, static_cast<std::uint16_t>(w));
        } else if (n == 1) {
            *d = c;
        }
        return;
    }
    st4(d, w);
    size_t skip = 4 - (reinterpret_cast<std::uintptr_t>(d) & 3);
    u8 *end = d + n;
    d += skip;
    size_t words = (n - skip) >> 2;
    asm volatile("rep stosl" : "+D"(d), "+c"(words) : "a"(w) : "memory");
    st4(end - 4, w);
}

inline __attribute__((always_inline)) void fill(u8 *d, u8 c, size_t n) {
    fill_as(d, c, n, [] { return cpu_has_sse2(); });
}

}  // namespace

namespace string_forms {

void *memset_plain(void *dst, int c, size_t n) {
    fill_as(static_cast<u8 *>(dst), static_cast<u8>(c), n, [] { return false; });
    return debug_hook(dst, n);
}

VRX_SSE2 void *memset_sse2(void *dst, int c, size_t n) {
    fill_as(static_cast<u8 *>(dst), static_cast<u8>(c), n, [] { return true; });
    return debug_hook(dst, n);
}

}  // namespace string_forms

VRX_STRING_INDIRECT(memset, void *, (void *dst, int c, size_t n));

void fill_bytes(void *dst, int c, size_t n) { fill(static_cast<u8 *>(dst), static_cast<u8>(c), n); }

}  // namespace vrx
