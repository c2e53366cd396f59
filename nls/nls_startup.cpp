// Start-up and termination of the locale lock and the character tables.
//
// The C locale's tables are constant data (nls/char_tables.cpp), so the
// start-up has nothing to allocate: it points the shortcuts at the built-in
// C locale and the string functions' seam at the current locale.
#include "nls/nls_startup.h"

#include "nls/char_tables.h"
#include "nls/ctype_functions.h"
#include "nls/locale_internal.h"
#include "nls/setlocale_internal.h"
#include "runtime/exported_data.h"

namespace vrx {

RuntimeLock locale_lock = {};

namespace {

// The string functions' conversions leave errno alone.
std::size_t current_mbrtowc(char16_t *wc, const char *s, std::size_t n, std::uint16_t *state) {
    int ignored = 0;
    CharmapObject *m = current_locale.charmap;
    return m->mbrtowc(m, wc, s, n, state, &ignored);
}
char16_t current_towlower(char16_t wc) { return static_cast<char16_t>(towlower(wc)); }
bool current_iswspace(char16_t wc) { return iswspace(wc) != 0; }
bool current_iswdigit(char16_t wc) { return iswdigit(wc) != 0; }
bool current_iswalpha(char16_t wc) { return iswalpha(wc) != 0; }
bool current_iswxdigit(char16_t wc) { return iswxdigit(wc) != 0; }

}  // namespace

bool nls_build_character_tables() {
    c_locale_start();
    refresh_ctype_shortcuts();
    refresh_syntax_shortcut();
    string_locale.ctype = xdata::_ctype;
    string_locale.toupper = xdata::_toupptbl;
    string_locale.tolower = xdata::_tolowtbl;
    string_locale.mb_cur_max = xdata::_mb_cur_max;
    string_locale.mbrtowc = current_mbrtowc;
    string_locale.towlower = current_towlower;
    string_locale.iswspace = current_iswspace;
    string_locale.iswdigit = current_iswdigit;
    string_locale.iswalpha = current_iswalpha;
    string_locale.iswxdigit = current_iswxdigit;
    setlocale_connect_messages();
    return true;
}

bool nls_create_locale_lock() { return _SemCreate(&locale_lock, 1) == kSemOk; }

void nls_release() { _SemClose(&locale_lock); }

}  // namespace vrx
