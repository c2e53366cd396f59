// Block copies: memcpy, memmove, the _p6 pair and the resolvers behind
// _pfmemcpy and _pfmemmove.
//
// Short blocks are copied by straight-line cases chosen through a jump table
// (at most one move per 1, 2 or 4 bytes; awkward counts use two overlapping
// 4-byte moves); long blocks by 4-byte string moves after aligning one side.
#include <cstdint>

#include "runtime/exported_data.h"
#include "runtime/processor.h"
#include "string/simd.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

using u8 = unsigned char;

inline std::uint32_t ld4(const u8 *p) {
    std::uint32_t v;
    __builtin_memcpy(&v, p, 4);
    return v;
}
inline void st4(u8 *p, std::uint32_t v) { __builtin_memcpy(p, &v, 4); }
inline std::uint16_t ld2(const u8 *p) {
    std::uint16_t v;
    __builtin_memcpy(&v, p, 2);
    return v;
}
inline void st2(u8 *p, std::uint16_t v) { __builtin_memcpy(p, &v, 2); }

// Copies exactly N bytes, N known at compile time: whole words, then the
// tail as one 2-byte and/or 1-byte move, or as a 4-byte move overlapping the
// last word when the tail is 3 bytes.  Every piece is loaded before any is
// stored, so the copy is correct for overlapping blocks too.
template <unsigned N>
inline __attribute__((always_inline)) void copy_fixed(u8 *d, const u8 *s) {
    constexpr unsigned words = N / 4, tail = N % 4;
    std::uint32_t w[words + 1];
    for (unsigned i = 0; i < words; ++i) w[i] = ld4(s + 4 * i);
    if constexpr (tail == 3 && N > 4) {
        std::uint32_t last = ld4(s + N - 4);
        for (unsigned i = 0; i < words; ++i) st4(d + 4 * i, w[i]);
        st4(d + N - 4, last);
    } else {
        std::uint16_t h = 0;
        u8 b = 0;
        if constexpr (tail >= 2) h = ld2(s + 4 * words);
        if constexpr (tail & 1) b = s[N - 1];
        for (unsigned i = 0; i < words; ++i) st4(d + 4 * i, w[i]);
        if constexpr (tail >= 2) st2(d + 4 * words, h);
        if constexpr (tail & 1) d[N - 1] = b;
    }
}

#define VRX_CASE(n) \
    case n: copy_fixed<n>(d, s); return;

inline void copy_upto8(u8 *d, const u8 *s, size_t n) {
    switch (n) {
        VRX_CASE(0) VRX_CASE(1) VRX_CASE(2) VRX_CASE(3) VRX_CASE(4) VRX_CASE(5) VRX_CASE(6)
        VRX_CASE(7) VRX_CASE(8)
    }
}

inline void copy_upto16(u8 *d, const u8 *s, size_t n) {
    switch (n) {
        VRX_CASE(0) VRX_CASE(1) VRX_CASE(2) VRX_CASE(3) VRX_CASE(4) VRX_CASE(5) VRX_CASE(6)
        VRX_CASE(7) VRX_CASE(8) VRX_CASE(9) VRX_CASE(10) VRX_CASE(11) VRX_CASE(12)
        VRX_CASE(13) VRX_CASE(14) VRX_CASE(15) VRX_CASE(16)
    }
}

inline void copy_upto24(u8 *d, const u8 *s, size_t n) {
    switch (n) {
        VRX_CASE(0) VRX_CASE(1) VRX_CASE(2) VRX_CASE(3) VRX_CASE(4) VRX_CASE(5) VRX_CASE(6)
        VRX_CASE(7) VRX_CASE(8) VRX_CASE(9) VRX_CASE(10) VRX_CASE(11) VRX_CASE(12)
        VRX_CASE(13) VRX_CASE(14) VRX_CASE(15) VRX_CASE(16) VRX_CASE(17) VRX_CASE(18)
        VRX_CASE(19) VRX_CASE(20) VRX_CASE(21) VRX_CASE(22) VRX_CASE(23) VRX_CASE(24)
    }
}
#undef VRX_CASE

inline void move_words_up(u8 *&d, const u8 *&s, size_t words) {
    asm volatile("rep movsl" : "+D"(d), "+S"(s), "+c"(words) : : "memory");
}

inline void copy_tail3(u8 *d, const u8 *s, size_t r) {
    if (r & 2) {
        st2(d, ld2(s));
        d += 2;
        s += 2;
    }
    if (r & 1) *d = *s;
}

// Forward copy of a long block: align the destination (or, for the _p6
// form, the source) to 4, move words, then the last 0 to 3 bytes.
template <bool AlignSource>
void copy_forward_long(u8 *d, const u8 *s, size_t n) {
    std::uintptr_t a = reinterpret_cast<std::uintptr_t>(AlignSource ? static_cast<const void *>(s) : d);
    if (a & 1) {
        *d++ = *s++;
        --n;
        ++a;
    }
    if (a & 2) {
        st2(d, ld2(s));
        d += 2;
        s += 2;
        n -= 2;
    }
    move_words_up(d, s, n >> 2);
    copy_tail3(d, s, n & 3);
}

// Backward copy for a destination above an overlapping source: align the
// end of the destination, move words downwards, then the first 0 to 3 bytes.
void copy_backward_long(u8 *d, const u8 *s, size_t n) {
    u8 *de = d + n;
    const u8 *se = s + n;
    std::uintptr_t a = reinterpret_cast<std::uintptr_t>(de);
    if (a & 1) {
        *--de = *--se;
        --n;
        --a;
    }
    if (a & 2) {
        de -= 2;
        se -= 2;
        st2(de, ld2(se));
        n -= 2;
    }
    size_t words = n >> 2;
    if (words != 0) {
        u8 *di = de - 4;
        const u8 *si = se - 4;
        asm volatile("std\n\trep movsl\n\tcld" : "+D"(di), "+S"(si), "+c"(words) : : "memory", "cc");
    }
    size_t r = n & 3;
    // The first r bytes, highest first (the source may lie below).
    while (r != 0) {
        --r;
        d[r] = s[r];
        asm("" ::: "memory");
    }
}

// The 16-byte forms, used when the processor has SSE2.  Each loads every
// piece of the source before storing any, or walks in the direction that
// keeps overlapping blocks correct, so both copies and moves use them.
using simd::v16;

// 17 to 64 bytes: up to four overlapping 16-byte pieces.
VRX_SSE2 void copy_17_64(u8 *d, const u8 *s, size_t n) {
    using namespace simd;
    if (n <= 32) {
        v16 a = load_unaligned(s), b = load_unaligned(s + n - 16);
        store_unaligned(d, a);
        store_unaligned(d + n - 16, b);
    } else {
        v16 a = load_unaligned(s), b = load_unaligned(s + 16);
        v16 c = load_unaligned(s + n - 32), e = load_unaligned(s + n - 16);
        store_unaligned(d, a);
        store_unaligned(d + 16, b);
        store_unaligned(d + n - 32, c);
        store_unaligned(d + n - 16, e);
    }
}

// More than 64 bytes, upwards (destination below or apart from the source):
// aligned stores to the destination; first and last 16 bytes loaded first
// and stored last.
VRX_SSE2 void copy_up_sse2(u8 *d, const u8 *s, size_t n) {
    using namespace simd;
    v16 head = load_unaligned(s), tail = load_unaligned(s + n - 16);
    size_t skip = 16 - (reinterpret_cast<std::uintptr_t>(d) & 15);
    u8 *dd = d + skip;
    const u8 *ss = s + skip;
    size_t left = n - skip;
    for (; left >= 64; left -= 64, dd += 64, ss += 64) {
        v16 a = load_unaligned(ss), b = load_unaligned(ss + 16);
        v16 c = load_unaligned(ss + 32), e = load_unaligned(ss + 48);
        store_aligned(dd, a);
        store_aligned(dd + 16, b);
        store_aligned(dd + 32, c);
        store_aligned(dd + 48, e);
    }
    for (; left >= 16; left -= 16, dd += 16, ss += 16) store_aligned(dd, load_unaligned(ss));
    store_unaligned(d, head);
    store_unaligned(d + n - 16, tail);
}

// More than 64 bytes, downwards (destination above an overlapping source).
VRX_SSE2 void copy_down_sse2(u8 *d, const u8 *s, size_t n) {
    using namespace simd;
    v16 head = load_unaligned(s), tail = load_unaligned(s + n - 16);
    u8 *de = d + n;
    const u8 *se = s + n;
    size_t skip = reinterpret_cast<std::uintptr_t>(de) & 15;
    de -= skip;
    se -= skip;
    size_t left = n - skip;
    for (; left >= 64; left -= 64) {
        de -= 64;
        se -= 64;
        v16 a = load_unaligned(se), b = load_unaligned(se + 16);
        v16 c = load_unaligned(se + 32), e = load_unaligned(se + 48);
        store_aligned(de + 48, e);
        store_aligned(de + 32, c);
        store_aligned(de + 16, b);
        store_aligned(de, a);
    }
    for (; left >= 16; left -= 16) {
        de -= 16;
        se -= 16;
        store_aligned(de, load_unaligned(se));
    }
    store_unaligned(d, head);
    store_unaligned(d + n - 16, tail);
}

// With SSE2, blocks of any size are copied with the 16-byte forms; the
// 4-byte string moves serve processors without it.
inline constexpr size_t kStringMoveFrom = ~size_t{0};

void *move_common(void *dst, const void *src, size_t n) {
    auto *d = static_cast<u8 *>(dst);
    auto *s = static_cast<const u8 *>(src);
    std::uintptr_t distance = reinterpret_cast<std::uintptr_t>(d) - reinterpret_cast<std::uintptr_t>(s);
    if (n <= 8) {
        copy_upto8(d, s, n);
    } else if (n <= 64 && cpu_has_sse2()) {
        if (n <= 16)
            copy_upto16(d, s, n);
        else
            copy_17_64(d, s, n);
    } else if (distance >= n) {
        // Upwards; string moves only when the blocks do not overlap closely,
        // where the processor's fast string moves give up.
        if (cpu_has_sse2() && (n < kStringMoveFrom || -distance < 64))
            copy_up_sse2(d, s, n);
        else
            copy_forward_long<false>(d, s, n);
    } else if (cpu_has_sse2()) {
        copy_down_sse2(d, s, n);
    } else {
        copy_backward_long(d, s, n);
    }
    return dst;
}

void store_pair() {
    bool plain = copy_choose_plain_pair();
    *xdata::_pfmemcpy = plain ? &vrx::memcpy : &vrx::_p6memcpy;
    *xdata::_pfmemmove = plain ? &vrx::memmove : &vrx::_p6memmove;
}

}  // namespace

void *memcpy(void *dst, const void *src, size_t n) {
    auto *d = static_cast<u8 *>(dst);
    auto *s = static_cast<const u8 *>(src);
    if (n <= 16) {
        copy_upto16(d, s, n);
    } else if (n <= 64 && cpu_has_sse2()) {
        copy_17_64(d, s, n);
    } else if (n < kStringMoveFrom && cpu_has_sse2()) {
        copy_up_sse2(d, s, n);
    } else {
        copy_forward_long<false>(d, s, n);
    }
    return dst;
}

void *_p6memcpy(void *dst, const void *src, size_t n) {
    auto *d = static_cast<u8 *>(dst);
    auto *s = static_cast<const u8 *>(src);
    if (n <= 24) {
        copy_upto24(d, s, n);
    } else if (n <= 64 && cpu_has_sse2()) {
        copy_17_64(d, s, n);
    } else if (n < kStringMoveFrom && cpu_has_sse2()) {
        copy_up_sse2(d, s, n);
    } else {
        copy_forward_long<true>(d, s, n);
    }
    return dst;
}

void *memmove(void *dst, const void *src, size_t n) { return move_common(dst, src, n); }

void *_p6memmove(void *dst, const void *src, size_t n) { return move_common(dst, src, n); }

bool copy_choose_plain_pair() {
    if (cpu_flags_toggle_id() == 0) return true;
    std::uint32_t r[4];
    cpu_cpuid(0, r);
    return r[0] == 1;
}

void *memcpy_resolver(void *dst, const void *src, size_t n) {
    store_pair();
    return (*xdata::_pfmemcpy)(dst, src, n);
}

void *memmove_resolver(void *dst, const void *src, size_t n) {
    store_pair();
    return (*xdata::_pfmemmove)(dst, src, n);
}

}  // namespace vrx
