// Searching and length: memchr, strchr, strrchr, strpbrk, strspn, strcspn,
// strstr, strtok, strlen, strdup.  The sets of strpbrk, strspn and strcspn
// are scanned plainly for each byte (no lookup bitmaps).
#include <cstdint>

#include "heap/heap.h"
#include "runtime/runtime_data.h"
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
    // Bit 0 of m must stand for s itself. Near the end of a page the aligned block holding s is
    // read instead, which cannot cross into the next page, and the shift drops the bytes before s:
    // with a & 15 = 14, bits 14 and 15 become 0 and 1.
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
    // The bytewise unsigned minimum of four blocks has a zero byte exactly where at least one of
    // them has, so a single compare tests 64 bytes.
    for (;; p += 64) {
        v16 lo = __builtin_ia32_pminub128(load_aligned(p), load_aligned(p + 16));
        v16 hi = __builtin_ia32_pminub128(load_aligned(p + 32), load_aligned(p + 48));
        if (eq_mask(__builtin_ia32_pminub128(lo, hi), zero) != 0) break;
    }
    // The minimum does not tell which block held the zero, so the same 64 bytes are scanned again
    // in order; this ends within four steps.
    for (;; p += 16) {
        m = eq_mask(load_aligned(p), zero);
        if (m != 0) return static_cast<size_t>(p - s) + __builtin_ctz(m);
    }
}

inline const u8 *align16(const u8 *p) {
    return reinterpret_cast<const u8 *>(reinterpret_cast<std::uintptr_t>(p) & ~std::uintptr_t{15});
}

// n must not be 0: the loads below touch memory whatever n is, and memchr_sse2 returns before
// calling for an empty block.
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
            // Drops matches past the block, as the loads may read beyond it: n = 5 keeps the bits
            // of 0x1f. A shift by 32 would be undefined, hence the test; the upper half does the
            // same for n = 64.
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
        // Past this return at least one byte is left, so p stays below end when the loop is over.
        if (left <= 16) return nullptr;
        p += 16;
    }
    {
        const u8 *q = p;
        p = align16(q);
        unsigned off = static_cast<unsigned>(q - p);
        // Shifting right and back clears the bits of bytes before q while bit 0 still stands for
        // p. With off = 5, bits 0 to 4 go.
        m = eq_mask(load_aligned(p), cc) >> off << off;
        if (m != 0) {
            q = p + __builtin_ctz(m);
            // The whole aligned block was read, so the first match can lie past end; later bits
            // lie further still, so there is nothing more to look for.
            return q < end ? const_cast<u8 *>(q) : nullptr;
        }
        p += 16;
    }
    while (p < end) {
        while (end - p >= 64) {
            v16 e = cmpeq(load_aligned(p), cc) | cmpeq(load_aligned(p + 16), cc) |
                    cmpeq(load_aligned(p + 32), cc) | cmpeq(load_aligned(p + 48), cc);
            // The match is somewhere in these 64 bytes; the 16-byte steps below find the first
            // one.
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

// Looks for the first byte that is either c or the terminator, and only at the end asks which it
// was. From the first mask on, a nonzero m has its bit 0 at p.
VRX_SSE2 inline char *strchr_vec(const char *s, u8 c) {
    const v16 zero = {}, cc = splat(c);
    const char *p;
    unsigned m;
    if (fits_in_page(s)) {
        v16 x = load_unaligned(s);
        m = mask_of(cmpeq(x, zero) | cmpeq(x, cc));
        p = s;
        // Goes on at the next aligned address, so up to 15 bytes already found clear are read
        // again.
        if (m == 0) p = reinterpret_cast<const char *>(align16(reinterpret_cast<const u8 *>(s) + 16));
    } else {
        p = reinterpret_cast<const char *>(align16(reinterpret_cast<const u8 *>(s)));
        v16 x = load_aligned(p);
        m = mask_of(cmpeq(x, zero) | cmpeq(x, cc)) >> (s - p);
        // The shift made bit 0 stand for s, so p has to follow it.
        if (m != 0) p = s;
        else p += 16;
    }
    while (m == 0) {
        v16 x = load_aligned(p);
        m = mask_of(cmpeq(x, zero) | cmpeq(x, cc));
        if (m == 0) p += 16;
    }
    const char *q = p + __builtin_ctz(m);
    // With c = 0 the terminator itself matches and its address is returned.
    return static_cast<u8>(*q) == c ? const_cast<char *>(q) : nullptr;
}

// The set's terminator is not a member, and the callers stop at the end of their string before
// asking about a zero byte.
inline bool in_set(u8 c, const char *set) {
    for (; *set != '\0'; ++set)
        if (static_cast<u8>(*set) == c) return true;
    return false;
}

}  // namespace

namespace string_forms {

size_t strlen_plain(const char *s) {
    const char *p = s;
    while (*p != '\0') ++p;
    return static_cast<size_t>(p - s);
}

VRX_SSE2 size_t strlen_sse2(const char *s) { return strlen_vec(s); }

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

char *strchr_plain(const char *s, int c) {
    for (;; ++s) {
        // Tested before the terminator, so a search for 0 finds the end of the string rather than
        // giving null.
        if (static_cast<u8>(*s) == static_cast<u8>(c)) return const_cast<char *>(s);
        if (*s == '\0') return nullptr;
    }
}

VRX_SSE2 char *strchr_sse2(const char *s, int c) { return strchr_vec(s, static_cast<u8>(c)); }

}  // namespace string_forms

VRX_STRING_INDIRECT(strlen, size_t, (const char *s));
VRX_STRING_INDIRECT(memchr, void *, (const void *s, int c, size_t n));
VRX_STRING_INDIRECT(strchr, char *, (const char *s, int c));

char *strrchr(const char *s, int c) {
    const char *found = nullptr;
    for (;; ++s) {
        // Comes before the end test for the same reason: c = 0 gives the address of the
        // terminator.
        if (static_cast<u8>(*s) == static_cast<u8>(c)) found = s;
        if (*s == '\0') return const_cast<char *>(found);
    }
}

char *strpbrk(const char *s, const char *set) {
    for (; *s != '\0'; ++s)
        if (in_set(static_cast<u8>(*s), set)) return const_cast<char *>(s);
    return nullptr;
}

size_t strspn(const char *s, const char *set) {
    size_t n = 0;
    while (s[n] != '\0' && in_set(static_cast<u8>(s[n]), set)) ++n;
    return n;
}

// An empty set stops nothing, so the result is then the whole length of s, where strspn gives 0.
size_t strcspn(const char *s, const char *set) {
    size_t n = 0;
    while (s[n] != '\0' && !in_set(static_cast<u8>(s[n]), set)) ++n;
    return n;
}

char *strstr(const char *s, const char *pattern) {
    if (*pattern == '\0') return const_cast<char *>(s);
    const u8 first = static_cast<u8>(*pattern);
    for (;;) {
        s = strchr(s, first);
        if (s == nullptr) return nullptr;
        // The first byte is known to match. Comparing cannot run past the end of s, since its
        // terminator differs from the nonzero pattern byte it is compared with.
        size_t i = 1;
        while (pattern[i] != '\0' && pattern[i] == s[i]) ++i;
        if (pattern[i] == '\0') return const_cast<char *>(s);
        if (s[i] == '\0') return nullptr;  // the rest of s is shorter than the pattern
        // Moves on by one byte only, because the next match may begin inside the part just
        // compared: "ab" in "aab" fails at 0 and is found at 1.
        ++s;
    }
}

// Cuts tokens out of the caller's string in place, keeping the position per thread. For "a,,b" and
// ",", the first call gives "a" and stores index 2; a call with null then skips that comma and
// gives "b"; the next one gives null.
char *strtok(char *s, const char *delimiters) {
    ThreadData *td = _CrtGetLocalData();
    if (s == nullptr) s = td->token_position;
    if (s == nullptr) return nullptr;
    s += strspn(s, delimiters);
    if (*s == '\0') {
        // Staying on the terminator makes further calls with null return null again.
        td->token_position = s;
        return nullptr;
    }
    char *end = s + strcspn(s, delimiters);
    if (*end != '\0') {
        *end = '\0';
        td->token_position = end + 1;
    } else {
        // The token ends the string, so the position stays on the terminator; one further would be
        // outside the string.
        td->token_position = end;
    }
    return s;
}

// The copy, terminator included, comes from malloc and belongs to the caller. If that fails, errno
// is set and null returned.
char *strdup(const char *s) {
    size_t n = strlen(s) + 1;
    auto *copy = static_cast<char *>(malloc(n));
    if (copy == nullptr) {
        set_errno(13);
        return nullptr;
    }
    memcpy(copy, s, n);
    return copy;
}

}  // namespace vrx
