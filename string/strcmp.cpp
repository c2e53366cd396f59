// strcmp: the difference of the first differing bytes, as unsigned values.
// An indirect function (string/string_forms.h).
#include <cstdint>

#include "string/simd.h"
#include "string/string_forms.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

using u8 = unsigned char;
using namespace simd;

// Bytes that end a comparison (a terminator in a, or a difference) are the
// zero bytes of min(x, x == y).
VRX_SSE2 inline v16 stops(v16 x, v16 y) { return min_u8(x, cmpeq(x, y)); }

VRX_SSE2 inline int strcmp_vec(const u8 *a, const u8 *b) {
    const v16 zero = {};
    for (;;) {
        // Whole 16-byte blocks of both strings that stay inside their pages.
        std::uintptr_t room_a = 4096 - (reinterpret_cast<std::uintptr_t>(a) & 4095);
        std::uintptr_t room_b = 4096 - (reinterpret_cast<std::uintptr_t>(b) & 4095);
        std::uintptr_t room = (room_a < room_b ? room_a : room_b) & ~std::uintptr_t{15};
        const u8 *limit = a + room;
        while (a + 64 <= limit) {
            v16 m = min_u8(min_u8(stops(load_unaligned(a), load_unaligned(b)),
                                  stops(load_unaligned(a + 16), load_unaligned(b + 16))),
                           min_u8(stops(load_unaligned(a + 32), load_unaligned(b + 32)),
                                  stops(load_unaligned(a + 48), load_unaligned(b + 48))));
            if (eq_mask(m, zero) != 0) break;
            a += 64;
            b += 64;
        }
        for (; a < limit; a += 16, b += 16) {
            unsigned stop = eq_mask(stops(load_unaligned(a), load_unaligned(b)), zero);
            if (stop != 0) {
                unsigned k = __builtin_ctz(stop);
                return static_cast<int>(a[k]) - static_cast<int>(b[k]);
            }
        }
        // Near the end of a page: bytes one by one until both are clear.
        for (int k = 0; k < 16; ++k, ++a, ++b)
            if (*a != *b || *a == 0) return static_cast<int>(*a) - static_cast<int>(*b);
    }
}

}  // namespace

namespace string_forms {

int strcmp_plain(const char *a, const char *b) {
    auto *x = reinterpret_cast<const u8 *>(a);
    auto *y = reinterpret_cast<const u8 *>(b);
    for (;; ++x, ++y)
        if (*x != *y || *x == 0) return static_cast<int>(*x) - static_cast<int>(*y);
}

VRX_SSE2 int strcmp_sse2(const char *a, const char *b) {
    return strcmp_vec(reinterpret_cast<const u8 *>(a), reinterpret_cast<const u8 *>(b));
}

}  // namespace string_forms

VRX_STRING_INDIRECT(strcmp, int, (const char *a, const char *b));

}  // namespace vrx
