// stricmp, strcmpi and strnicmp: comparisons without regard to case, giving
// the difference of the first differing (lowered) characters.  Under a
// multibyte code page stricmp and strnicmp compare characters through the
// locale's wide-character methods; strcmpi compares bytes.
#include <cstdint>

#include "nls/char_tables.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

using u8 = unsigned char;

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

int strcmpi(const char *a, const char *b) {
    for (;; ++a, ++b) {
        int d = static_cast<int>(lower_of(static_cast<u8>(*a))) - static_cast<int>(lower_of(static_cast<u8>(*b)));
        if (d != 0 || *a == '\0') return d;
    }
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
