// wcsnicmp: a counted wide comparison without regard to case (the current
// locale's towlower), giving the difference of the first differing units.
#include "nls/char_tables.h"
#include "string/string_functions.h"

namespace vrx {

int wcsnicmp(const char16_t *a, const char16_t *b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        int d = static_cast<int>(string_locale.towlower(a[i])) - static_cast<int>(string_locale.towlower(b[i]));
        if (d != 0 || a[i] == 0) return d;
    }
    return 0;
}

}  // namespace vrx
