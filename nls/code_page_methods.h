// The methods of a code page locale's character map and classification
// objects (nls/code_page_charmap.cpp, nls/code_page_classes.cpp).  They read
// nothing but the object they are called with and the two hooks below, so
// the library (for its built-in C locale) and each locale module (built by
// tools/localec.py) carry the same code.
#ifndef VRX_NLS_CODE_PAGE_METHODS_H
#define VRX_NLS_CODE_PAGE_METHODS_H

#include "nls/locale_object.h"

namespace vrx {

// Hooks each user of these methods defines: the double-byte ranges of the
// code page (pairs of first and last lead byte ended by a zero pair, or null
// for none) and the classification object whose largest wide value bounds
// the code set table of _csid.
const std::uint8_t *code_page_lead_bytes();
const ClassificationObject *code_page_classification();

// Whether c is a lead byte of the ranges; a missing list means no lead bytes.
bool is_lead_byte_in(const std::uint8_t *ranges, unsigned char c);

// The errno value of an invalid or unconvertible multibyte sequence.
inline constexpr int kErrnoIllegalSequence = 52;

int code_page_mbtowc(CharmapObject *self, char16_t *pwc, const char *s, std::size_t n);
std::size_t code_page_mbstowcs(CharmapObject *self, char16_t *pwcs, const char *s, std::size_t n);
int code_page_wctomb(CharmapObject *self, char *s, char16_t wc);
std::size_t code_page_wcstombs(CharmapObject *self, char *s, const char16_t *pwcs, std::size_t n);
int code_page_mblen(CharmapObject *self, const char *s, std::size_t n);
int code_page_wcswidth(CharmapObject *self, const char16_t *pwcs, std::size_t n);
int code_page_wcwidth(CharmapObject *self, std::uint32_t wc);
int code_page_csid(CharmapObject *self, const char *s);
int code_page_wcsid(CharmapObject *self, char16_t wc);
int code_page_mbsinit(CharmapObject *self, const MbState *ps);
std::size_t code_page_mbrlen(CharmapObject *self, const char *s, std::size_t n, MbState *ps, int *err);
std::size_t code_page_mbrtowc(CharmapObject *self, char16_t *pwc, const char *s, std::size_t n, MbState *ps,
                              int *err);
std::size_t code_page_wcrtomb(CharmapObject *self, char *s, char16_t wc, MbState *ps, int *err);
std::size_t code_page_mbsrtowcs(CharmapObject *self, char16_t *dst, const char **src, std::size_t n,
                                MbState *ps, int *err);
std::size_t code_page_wcsrtombs(CharmapObject *self, char *dst, const char16_t **src, std::size_t n,
                                MbState *ps, int *err);

std::uint32_t code_page_towupper(ClassificationObject *self, std::uint32_t wc);
std::uint32_t code_page_towlower(ClassificationObject *self, std::uint32_t wc);
std::uint32_t code_page_wctype(ClassificationObject *self, const char *name);
int code_page_iswctype(ClassificationObject *self, std::uint32_t wc, std::uint32_t class_mask);
WideCaseMethod code_page_wctrans(ClassificationObject *self, const char *name);
std::uint32_t code_page_towctrans(ClassificationObject *self, std::uint32_t wc, WideCaseMethod trans);

// The methods of a locale object whose items and conventions are filled in.
char *code_page_nl_langinfo(LocaleObject *self, int item);
Conventions *code_page_localeconv(LocaleObject *self);

}  // namespace vrx

#endif
