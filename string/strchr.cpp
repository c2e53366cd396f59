// strchr: the first occurrence of a byte in a string (an indirect function:
// string/string_forms.h).
#include <cstdint>

#include "string/simd.h"
#include "string/string_forms.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

using u8 = unsigned char;
using namespace simd;

// Tests 16 bytes at a time for c or the terminator; the lowest set bit of m marks the earliest
// stop, counted from p.
VRX_SSE2 inline char *strchr_vec(const char *s, u8 c) {
    const v16 zero = {}, cc = splat(c);
    const char *p;
    unsigned m;
    if (fits_in_page(s)) {
        v16 x = load_unaligned(s);
        m = mask_of(cmpeq(x, zero) | cmpeq(x, cc));
        p = s;
        // Steps to the next aligned block, which may retest bytes: from s = 0x1005 it goes to
        // 0x1010, though 0x1005 to 0x1014 are done.
        if (m == 0) p = reinterpret_cast<const char *>(align16(reinterpret_cast<const u8 *>(s) + 16));
    } else {
        p = reinterpret_cast<const char *>(align16(reinterpret_cast<const u8 *>(s)));
        v16 x = load_aligned(p);
        // The shift drops the bytes before s, so bit 0 stands for s and a hit counts from there.
        m = mask_of(cmpeq(x, zero) | cmpeq(x, cc)) >> (s - p);
        if (m != 0) p = s;
        else p += 16;
    }
    while (m == 0) {
        v16 x = load_aligned(p);
        m = mask_of(cmpeq(x, zero) | cmpeq(x, cc));
        if (m == 0) p += 16;
    }
    const char *q = p + __builtin_ctz(m);
    return static_cast<u8>(*q) == c ? const_cast<char *>(q) : nullptr;
}

}  // namespace

namespace string_forms {

char *strchr_plain(const char *s, int c) {
    for (;; ++s) {
        // Testing c before the terminator lets a search for 0 return the terminator's address.
        if (static_cast<u8>(*s) == static_cast<u8>(c)) return const_cast<char *>(s);
        if (*s == '\0') return nullptr;
    }
}

VRX_SSE2 char *strchr_sse2(const char *s, int c) { return strchr_vec(s, static_cast<u8>(c)); }

}  // namespace string_forms

VRX_STRING_INDIRECT(strchr, char *, (const char *s, int c));

}  // namespace vrx
