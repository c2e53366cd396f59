// Comparisons: memcmp, strcmp, strncmp and the case-insensitive forms
// stricmp, strcmpi, strnicmp, memicmp.  Bytes are compared as unsigned
// values.  memcmp and strncmp give exactly -1, 0 or 1; strcmp and the
// case-insensitive forms the difference of the first differing bytes.
#include <cstdint>

#include "nls/char_tables.h"
#include "string/simd.h"
#include "string/string_forms.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

using u8 = unsigned char;
using namespace simd;

inline int sign_of(int d) { return (d > 0) - (d < 0); }

VRX_SSE2 inline int first_difference(const u8 *a, const u8 *b, unsigned ne) {
    unsigned k = __builtin_ctz(ne);
    return a[k] < b[k] ? -1 : 1;
}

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

inline int byte_diff(const char *a, const char *b) {
    return static_cast<int>(static_cast<u8>(*a)) - static_cast<int>(static_cast<u8>(*b));
}

// The character walk of stricmp and strnicmp under a multibyte code page.
int compare_characters(const char *a, const char *b, size_t count, bool counted) {
    std::uint16_t state_a = 0, state_b = 0;
    int diff = 0;
    const size_t mb_max = static_cast<size_t>(*string_locale.mb_cur_max);
    while (!counted || count != 0) {
        if (*a == '\0' || *b == '\0') return byte_diff(a, b);
        size_t limit = counted ? count : mb_max;
        char16_t wa = 0, wb = 0;
        size_t ra = string_locale.mbrtowc(&wa, a, limit, &state_a);
        size_t rb = string_locale.mbrtowc(&wb, b, limit, &state_b);
        bool ok_a = ra != kMbInvalid && ra != kMbIncomplete && ra != 0;
        bool ok_b = rb != kMbInvalid && rb != kMbIncomplete && rb != 0;
        if (ok_a && ok_b) {
            diff = static_cast<int>(string_locale.towlower(wa)) - static_cast<int>(string_locale.towlower(wb));
            if (diff != 0) return diff;
            a += ra;
            b += rb;
            count -= ra < count ? ra : count;
        } else {
            if (!ok_a) state_a = 0;
            if (!ok_b) state_b = 0;
            diff = byte_diff(a, b);
            if (diff != 0) return diff;
            ++a;
            ++b;
            --count;
        }
    }
    return diff;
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

VRX_STRING_INDIRECT(memcmp, int, (const void *a, const void *b, size_t n));
VRX_STRING_INDIRECT(strcmp, int, (const char *a, const char *b));

int strncmp(const char *a, const char *b, size_t n) {
    auto *x = reinterpret_cast<const u8 *>(a);
    auto *y = reinterpret_cast<const u8 *>(b);
    for (size_t i = 0; i < n; ++i) {
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
        if (x[i] == 0) break;
    }
    return 0;
}

int strcmpi(const char *a, const char *b) {
    for (;; ++a, ++b) {
        int d = static_cast<int>(lower_of(static_cast<u8>(*a))) - static_cast<int>(lower_of(static_cast<u8>(*b)));
        if (d != 0 || *a == '\0') return d;
    }
}

int memicmp(const void *a, const void *b, size_t n) {
    auto *x = static_cast<const u8 *>(a);
    auto *y = static_cast<const u8 *>(b);
    for (size_t i = 0; i < n; ++i) {
        int d = static_cast<int>(lower_of(x[i])) - static_cast<int>(lower_of(y[i]));
        if (d != 0) return d;
    }
    return 0;
}

int stricmp(const char *a, const char *b) {
    if (*string_locale.mb_cur_max != 1) return compare_characters(a, b, 0, false);
    return strcmpi(a, b);
}

int strnicmp(const char *a, const char *b, size_t n) {
    if (*string_locale.mb_cur_max != 1) return compare_characters(a, b, n, true);
    for (size_t i = 0; i < n; ++i) {
        int d = static_cast<int>(lower_of(static_cast<u8>(a[i]))) - static_cast<int>(lower_of(static_cast<u8>(b[i])));
        if (d != 0 || a[i] == '\0') return d;
    }
    return 0;
}

}  // namespace vrx
