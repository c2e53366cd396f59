// The character map methods of a code page locale: a wide character is the
// byte value of a single-byte character and lead byte times 256 plus trail
// byte of a double-byte one.  The built-in C locale uses them with the
// process's double-byte ranges, and the locale modules that
// tools/localec.py builds carry the same code with the ranges the library
// hands them.
#include "nls/code_page_methods.h"

namespace vrx {

namespace {

using u8 = unsigned char;

// The character at s, of at most n bytes: its length (0 for the
// terminator), or -1 when it is invalid or incomplete.
int decode(char16_t *pwc, const char *s, std::size_t n) {
    if (n == 0) return -1;
    u8 b = static_cast<u8>(s[0]);
    if (!is_lead_byte_in(code_page_lead_bytes(), b)) {
        if (pwc != nullptr) *pwc = b;
        return b == 0 ? 0 : 1;
    }
    // The trail byte is read even when the caller wants no result: a lead
    // byte just before the terminator is not a character.
    if (n < 2 || s[1] == '\0') return -1;
    if (pwc != nullptr) *pwc = static_cast<char16_t>(b << 8 | static_cast<u8>(s[1]));
    return 2;
}

// The bytes of wc: their count, or -1 when wc is no character of the code page.
int encode(char *out, std::uint32_t wc) {
    if (wc > 0xffff) return -1;
    if (wc > 0xff) {
        u8 lead = static_cast<u8>(wc >> 8), trail = static_cast<u8>(wc);
        if (!is_lead_byte_in(code_page_lead_bytes(), lead) || trail == 0) return -1;
        out[0] = static_cast<char>(lead);
        out[1] = static_cast<char>(trail);
        return 2;
    }
    if (is_lead_byte_in(code_page_lead_bytes(), static_cast<u8>(wc))) return -1;
    out[0] = static_cast<char>(wc);
    return 1;
}

}  // namespace

int code_page_mbtowc(CharmapObject *, char16_t *pwc, const char *s, std::size_t n) {
    if (s == nullptr) return 0;
    return decode(pwc, s, n);
}

int code_page_mblen(CharmapObject *, const char *s, std::size_t n) {
    if (s == nullptr) return 0;
    return decode(nullptr, s, n);
}

int code_page_wctomb(CharmapObject *self, char *s, char16_t wc) {
    if (s == nullptr) return 0;
    int r = encode(s, wc);
    return r == 2 ? self->max_bytes : r;
}

std::size_t code_page_mbstowcs(CharmapObject *, char16_t *pwcs, const char *s, std::size_t n) {
    std::size_t written = 0;
    while (pwcs == nullptr || written < n) {
        char16_t wc;
        int r = decode(&wc, s, 2);
        if (r < 0) return static_cast<std::size_t>(-1);
        if (pwcs != nullptr) pwcs[written] = wc;
        if (r == 0) return written;
        ++written;
        s += r;
    }
    return written;
}

std::size_t code_page_wcstombs(CharmapObject *, char *s, const char16_t *pwcs, std::size_t n) {
    std::size_t written = 0;
    for (;; ++pwcs) {
        char bytes[2];
        int r = encode(bytes, *pwcs);
        if (r < 0) return static_cast<std::size_t>(-1);
        if (s != nullptr) {
            if (written + static_cast<std::size_t>(r) > n) return written;
            for (int i = 0; i < r; ++i) s[written + static_cast<std::size_t>(i)] = bytes[i];
        }
        if (*pwcs == 0) return written;
        written += static_cast<std::size_t>(r);
    }
}

int code_page_wcwidth(CharmapObject *, std::uint32_t wc) {
    if (wc == 0) return 0;
    char bytes[2];
    int r = encode(bytes, wc);
    return r < 0 ? -1 : r;
}

int code_page_wcswidth(CharmapObject *self, const char16_t *pwcs, std::size_t n) {
    if (pwcs == nullptr) return 0;
    int total = 0;
    for (std::size_t i = 0; i < n && pwcs[i] != 0; ++i) {
        int w = code_page_wcwidth(self, pwcs[i]);
        if (w < 0) return -1;
        total += w;
    }
    return total;
}

// The code set identifier of a character: none of the C locale's characters
// belongs to a secondary code set.
static int codeset_of(CharmapObject *self, std::uint32_t wc) {
    const ClassificationObject *classes = code_page_classification();
    if (self->codeset_table == nullptr || classes == nullptr || wc > classes->max_wc) return 0;
    return self->codeset_table[wc];
}

int code_page_csid(CharmapObject *self, const char *s) {
    char16_t wc = 0;
    if (s == nullptr || self->mbtowc(self, &wc, s, static_cast<std::size_t>(self->max_bytes)) < 0) return -1;
    return codeset_of(self, wc);
}

int code_page_wcsid(CharmapObject *self, char16_t wc) {
    char bytes[4];
    if (self->wctomb(self, bytes, wc) < 0) return -1;
    return codeset_of(self, wc);
}

int code_page_mbsinit(CharmapObject *, const MbState *ps) { return ps == nullptr || *ps == 0; }

// The restartable decoding: the pending lead byte of *ps, if any, comes first.
std::size_t code_page_mbrtowc(CharmapObject *, char16_t *pwc, const char *s, std::size_t n, MbState *ps, int *err) {
    if (s == nullptr) {
        // As a call with "" and a length of 1: a pending lead byte before
        // the terminator is an invalid sequence; the state ends initial.
        bool pending = *ps != 0;
        *ps = 0;
        if (!pending) return 0;
        *err = kErrnoIllegalSequence;
        return static_cast<std::size_t>(-1);
    }
    if (n == 0) {
        *err = kErrnoIllegalSequence;
        return static_cast<std::size_t>(-1);
    }
    std::size_t used = 0;
    u8 lead;
    if (*ps != 0) {
        lead = static_cast<u8>(*ps);
    } else {
        lead = static_cast<u8>(s[0]);
        used = 1;
    }
    *ps = 0;
    if (!is_lead_byte_in(code_page_lead_bytes(), lead)) {
        if (pwc != nullptr) *pwc = lead;
        return lead == 0 ? 0 : 1;
    }
    if (used == n) {
        *ps = lead;
        return static_cast<std::size_t>(-2);
    }
    u8 trail = static_cast<u8>(s[used]);
    if (trail == 0) {
        *err = kErrnoIllegalSequence;
        return static_cast<std::size_t>(-1);
    }
    if (pwc != nullptr) *pwc = static_cast<char16_t>(lead << 8 | trail);
    return used + 1;
}

std::size_t code_page_mbrlen(CharmapObject *self, const char *s, std::size_t n, MbState *ps, int *err) {
    return code_page_mbrtowc(self, nullptr, s, n, ps, err);
}

std::size_t code_page_wcrtomb(CharmapObject *, char *s, char16_t wc, MbState *ps, int *err) {
    *ps = 0;
    if (s == nullptr) return 0;
    int r = encode(s, wc);
    if (r < 0) {
        *err = kErrnoIllegalSequence;
        return static_cast<std::size_t>(-1);
    }
    return static_cast<std::size_t>(r);
}

std::size_t code_page_mbsrtowcs(CharmapObject *self, char16_t *dst, const char **src, std::size_t n, MbState *ps,
                        int *err) {
    const char *s = *src;
    std::size_t written = 0;
    while (dst == nullptr || written < n) {
        char16_t wc = 0;
        // Two bytes are always enough: the trail byte, at worst, is the
        // terminator, which makes the sequence invalid.
        std::size_t r = code_page_mbrtowc(self, &wc, s, 2, ps, err);
        if (r == static_cast<std::size_t>(-1)) {
            if (dst != nullptr) *src = s;
            return r;
        }
        if (dst != nullptr) dst[written] = wc;
        if (wc == 0) {
            if (dst != nullptr) *src = nullptr;
            return written;
        }
        s += r;
        ++written;
    }
    *src = s;
    return written;
}

std::size_t code_page_wcsrtombs(CharmapObject *, char *dst, const char16_t **src, std::size_t n, MbState *ps, int *err) {
    const char16_t *p = *src;
    *ps = 0;
    std::size_t written = 0;
    for (;; ++p) {
        char bytes[2];
        int r = encode(bytes, *p);
        if (r < 0) {
            *err = kErrnoIllegalSequence;
            if (dst != nullptr) *src = p;
            return static_cast<std::size_t>(-1);
        }
        if (*p == 0) {
            if (dst != nullptr) {
                if (written < n) {
                    dst[written] = '\0';
                    *src = nullptr;
                } else {
                    *src = p;
                }
            }
            return written;
        }
        if (dst != nullptr) {
            if (written + static_cast<std::size_t>(r) > n) {
                *src = p;
                return written;
            }
            for (int i = 0; i < r; ++i) dst[written + static_cast<std::size_t>(i)] = bytes[i];
        }
        written += static_cast<std::size_t>(r);
    }
}

bool is_lead_byte_in(const std::uint8_t *ranges, unsigned char c) {
    if (ranges == nullptr) return false;
    for (int i = 0; i < 16; i += 2) {
        if (ranges[i] == 0 || ranges[i + 1] == 0) break;
        if (ranges[i] <= c && c <= ranges[i + 1]) return true;
    }
    return false;
}

}  // namespace vrx
