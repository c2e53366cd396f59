// The restartable multibyte conversions.  Given a null state pointer, each
// function uses a state of its own, one for the process; the method sets
// the caller's errno on an invalid sequence.
#include "nls/char_tables.h"
#include "nls/ctype_functions.h"
#include "nls/locale_internal.h"
#include "runtime/thread_data.h"

namespace vrx {

namespace {
MbState mbrlen_state, mbrtowc_state, wcrtomb_state, mbsrtowcs_state, wcsrtombs_state;
}  // namespace

int mbsinit(const MbState *ps) {
    CharmapObject *m = current_locale.charmap;
    return m->mbsinit(m, ps);
}

std::size_t mbrlen(const char *s, std::size_t n, MbState *ps) {
    CharmapObject *m = current_locale.charmap;
    return m->mbrlen(m, s, n, ps != nullptr ? ps : &mbrlen_state, _errno());
}

std::size_t mbrtowc(char16_t *pwc, const char *s, std::size_t n, MbState *ps) {
    CharmapObject *m = current_locale.charmap;
    return m->mbrtowc(m, pwc, s, n, ps != nullptr ? ps : &mbrtowc_state, _errno());
}

std::size_t wcrtomb(char *s, char16_t wc, MbState *ps) {
    CharmapObject *m = current_locale.charmap;
    return m->wcrtomb(m, s, wc, ps != nullptr ? ps : &wcrtomb_state, _errno());
}

std::size_t mbsrtowcs(char16_t *dst, const char **src, std::size_t n, MbState *ps) {
    CharmapObject *m = current_locale.charmap;
    return m->mbsrtowcs(m, dst, src, n, ps != nullptr ? ps : &mbsrtowcs_state, _errno());
}

std::size_t wcsrtombs(char *dst, const char16_t **src, std::size_t n, MbState *ps) {
    CharmapObject *m = current_locale.charmap;
    return m->wcsrtombs(m, dst, src, n, ps != nullptr ? ps : &wcsrtombs_state, _errno());
}

std::uint32_t btowc(int c) {
    if (c < 0 || c > 255 || is_lead_byte(static_cast<unsigned char>(c))) return 0xffffffffu;
    return static_cast<std::uint32_t>(c);
}

int wctob(std::uint32_t wc) {
    if (wc > 255 || is_lead_byte(static_cast<unsigned char>(wc))) return -1;
    return static_cast<int>(wc);
}

}  // namespace vrx
