// The locale data the conversions read at each call: the decimal point, the
// thousands separator and the grouping of the numeric category, and the
// wide-character conversions of the character category.
//
// Every conversion reaches them through these functions only.  They give
// the C locale's values until the locale subsystem provides its category
// objects; pointing them at the current locale is the only change needed
// then.
#ifndef VRX_FORMAT_FORMAT_LOCALE_H
#define VRX_FORMAT_FORMAT_LOCALE_H

#include <cstddef>
#include <cstdint>

namespace vrx::fmt {

// The decimal point text ("." in the C locale); conversions use its first
// character.
const char *locale_decimal_point();
// The thousands separator ("" in the C locale) and the grouping string
// (sizes of the groups from the right, as localeconv gives them; "" means
// no grouping).
const char *locale_thousands_separator();
const char *locale_grouping();
inline char locale_decimal_point_char() { return locale_decimal_point()[0]; }

// One multibyte character to a wide character (as mbrtowc does, with the
// caller's shift state); returns the bytes used, 0 for the zero character,
// or kMbInvalid / kMbIncomplete.
std::size_t locale_mbrtowc(char16_t *wc, const char *s, std::size_t n, std::uint16_t *state);
// One wide character to its multibyte form (as wcrtomb does): the number of
// bytes stored in out (room for 4), or -1 when it has none.
int locale_wctomb(char *out, char16_t wc);
bool locale_isspace(unsigned char c);
bool locale_iswspace(char16_t c);

}  // namespace vrx::fmt

#endif
