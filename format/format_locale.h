// The locale data the conversions read at each call: the decimal point, the
// thousands separator and the grouping of the numeric category, and the
// wide-character conversions of the character category.
//
// Every conversion reaches them through these functions only; the numeric
// texts come from the current locale's numeric category object, the
// character methods from string_locale, which follows the current locale.
#ifndef VRX_FORMAT_FORMAT_LOCALE_H
#define VRX_FORMAT_FORMAT_LOCALE_H

#include <cstddef>
#include <cstdint>

#include "nls/char_tables.h"

namespace vrx::fmt {

// The numeric category's texts: the decimal point ("." in the C locale;
// conversions use its first character), the thousands separator ("") and
// the grouping string (sizes of the groups from the right, as localeconv
// gives them; "" means no grouping).
struct NumericItems {
    const char *decimal_point;
    const char *thousands_separator;
    const char *grouping;
};

extern const NumericItems c_locale_numeric_items;

// A source of numeric data that stands in for the current locale's (the
// tests set it); null, as at the start, means the current locale's.
extern const NumericItems *(*numeric_items_source)();

// The numeric data in effect: the source's when one is set, else the
// current locale's numeric category object (read at each call), else the C
// locale's.
const NumericItems &current_numeric_items();

inline const char *locale_decimal_point() { return current_numeric_items().decimal_point; }
inline const char *locale_thousands_separator() { return current_numeric_items().thousands_separator; }
inline const char *locale_grouping() { return current_numeric_items().grouping; }
inline char locale_decimal_point_char() { return locale_decimal_point()[0]; }

// One multibyte character to a wide character (as mbrtowc does, with the
// caller's shift state); returns the bytes used, 0 for the zero character,
// or kMbInvalid / kMbIncomplete.
std::size_t locale_mbrtowc(char16_t *wc, const char *s, std::size_t n, std::uint16_t *state);
// One wide character to its multibyte form (as wcrtomb does): the number of
// bytes stored in out (room for 4), or -1 when it has none.
int locale_wctomb(char *out, char16_t wc);
inline bool locale_isspace(unsigned char c) { return (ctype_of(c) & kCtSpace) != 0; }
inline bool locale_iswspace(char16_t c) { return string_locale.iswspace(c); }

}  // namespace vrx::fmt

#endif
