// The character map of the built-in C locale: the code page methods over
// the process's double-byte ranges.
#include "nls/code_page_methods.h"
#include "nls/locale_internal.h"

namespace vrx {

namespace {

char c_codeset_name[] = "QMT-850";

}  // namespace

CharmapObject c_charmap = {
    {kTypeCharmap, kLocaleMagic, kLocaleVersion, 0},
    code_page_mbtowc,
    code_page_mbstowcs,
    code_page_wctomb,
    code_page_wcstombs,
    code_page_mblen,
    code_page_wcswidth,
    code_page_wcwidth,
    code_page_csid,
    code_page_wcsid,
    code_page_mbsinit,
    code_page_mbrlen,
    code_page_mbrtowc,
    code_page_wcrtomb,
    code_page_mbsrtowcs,
    code_page_wcsrtombs,
    nullptr,
    0,
    c_codeset_name,
    2,
    1,
    nullptr,
};

}  // namespace vrx
