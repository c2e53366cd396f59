// The multibyte conversions without a state: methods of the current
// character map.
#include "nls/ctype_functions.h"
#include "nls/locale_internal.h"

namespace vrx {

int mblen(const char *s, std::size_t n) {
    CharmapObject *m = current_locale.charmap;
    return m->mblen(m, s, n);
}

int mbtowc(char16_t *pwc, const char *s, std::size_t n) {
    CharmapObject *m = current_locale.charmap;
    return m->mbtowc(m, pwc, s, n);
}

int wctomb(char *s, char16_t wc) {
    CharmapObject *m = current_locale.charmap;
    return m->wctomb(m, s, wc);
}

std::size_t mbstowcs(char16_t *pwcs, const char *s, std::size_t n) {
    CharmapObject *m = current_locale.charmap;
    return m->mbstowcs(m, pwcs, s, n);
}

std::size_t wcstombs(char *s, const char16_t *pwcs, std::size_t n) {
    CharmapObject *m = current_locale.charmap;
    return m->wcstombs(m, s, pwcs, n);
}

int wcwidth(std::uint32_t wc) {
    CharmapObject *m = current_locale.charmap;
    return m->wcwidth(m, wc);
}

int wcswidth(const char16_t *pwcs, std::size_t n) {
    CharmapObject *m = current_locale.charmap;
    return m->wcswidth(m, pwcs, n);
}

int _csid(const char *s) {
    CharmapObject *m = current_locale.charmap;
    return m->csid(m, s);
}

int _wcsid(char16_t wc) {
    CharmapObject *m = current_locale.charmap;
    return m->wcsid(m, wc);
}

}  // namespace vrx
