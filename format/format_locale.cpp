// The current locale's numeric data, and the character methods of string_locale
// (which follows the current locale's character category).
#include "format/format_locale.h"

#include <cstddef>

#include "nls/locale_internal.h"
#include "nls/locale_object.h"
#include "nls/char_tables.h"

namespace vrx::fmt {

const NumericItems c_locale_numeric_items = {".", "", ""};
const NumericItems *(*numeric_items_source)() = nullptr;

// The numeric category object holds the three texts in the same order.
static_assert(offsetof(NumericObject, thousands_sep) - offsetof(NumericObject, radix) ==
                  offsetof(NumericItems, thousands_separator) &&
              offsetof(NumericObject, grouping) - offsetof(NumericObject, radix) == offsetof(NumericItems, grouping));

const NumericItems &current_numeric_items() {
    const NumericItems *(*source)() = __atomic_load_n(&numeric_items_source, __ATOMIC_ACQUIRE);
    if (source != nullptr) {
        if (const NumericItems *items = source()) return *items;
    }
    const NumericObject *numeric = __atomic_load_n(&current_locale.numeric, __ATOMIC_ACQUIRE);
    if (numeric == nullptr || numeric->radix == nullptr) return c_locale_numeric_items;
    return *reinterpret_cast<const NumericItems *>(&numeric->radix);
}

std::size_t locale_mbrtowc(char16_t *wc, const char *s, std::size_t n, std::uint16_t *state) {
    return string_locale.mbrtowc(wc, s, n, state);
}

int locale_wctomb(char *out, char16_t wc) {
    // The current locale's character map; the zero character is one byte.
    if (wc == 0) {
        out[0] = '\0';
        return 1;
    }
    CharmapObject *charmap = __atomic_load_n(&current_locale.charmap, __ATOMIC_ACQUIRE);
    return charmap->wctomb(charmap, out, wc);
}


}  // namespace vrx::fmt
