// The character class, case and multibyte functions, under their exported
// names.  Wide characters are char16_t; a wint_t is a 32-bit value whose
// WEOF is 0xffffffff.
#ifndef VRX_NLS_CTYPE_FUNCTIONS_H
#define VRX_NLS_CTYPE_FUNCTIONS_H

#include <cstddef>
#include <cstdint>

#include "nls/locale_object.h"

namespace vrx {

// Lies outside the 16-bit range, so no char16_t equals it; the code page methods class it as
// nothing and leave its case alone.
inline constexpr std::uint32_t kWeof = 0xffffffffu;

// The byte tests index the current table with c unchecked. The table runs from -1 to 255, so a
// plain char that may be negative has to be converted to unsigned char first. The result is the
// class bit itself, not 1.
int isalnum(int c);
int isalpha(int c);
int isblank(int c);
int iscntrl(int c);
int isdigit(int c);
int isgraph(int c);
int islower(int c);
int isprint(int c);
int ispunct(int c);
int isspace(int c);
int isupper(int c);
int isxdigit(int c);
// Same index range as the tests; the signed 16-bit entries allow a negative result such as -1.
int toupper(int c);
int tolower(int c);

int iswalnum(std::uint32_t wc);
int iswalpha(std::uint32_t wc);
int iswblank(std::uint32_t wc);
int iswcntrl(std::uint32_t wc);
int iswdigit(std::uint32_t wc);
int iswgraph(std::uint32_t wc);
int iswlower(std::uint32_t wc);
int iswprint(std::uint32_t wc);
int iswpunct(std::uint32_t wc);
int iswspace(std::uint32_t wc);
int iswupper(std::uint32_t wc);
int iswxdigit(std::uint32_t wc);
std::uint32_t wctype(const char *name);
// Pass a mask that wctype returned under the same locale, since each classification object carries
// its own class list.
int iswctype(std::uint32_t wc, std::uint32_t class_mask);
std::uint32_t towupper(std::uint32_t wc);
std::uint32_t towlower(std::uint32_t wc);
WideCaseMethod wctrans(const char *name);
// The method pointer itself serves as the transformation handle, and it receives the
// classification object as an argument.
std::uint32_t towctrans(std::uint32_t wc, WideCaseMethod trans);

int mblen(const char *s, std::size_t n);
int mbtowc(char16_t *pwc, const char *s, std::size_t n);
int wctomb(char *s, char16_t wc);
std::size_t mbstowcs(char16_t *pwcs, const char *s, std::size_t n);
std::size_t wcstombs(char *s, const char16_t *pwcs, std::size_t n);
int wcwidth(std::uint32_t wc);
int wcswidth(const char16_t *pwcs, std::size_t n);
int _csid(const char *s);
int _wcsid(char16_t wc);
int mbsinit(const MbState *ps);
// The caller's MbState carries a pending lead byte from one call to the next, so a string may be
// fed in pieces.
std::size_t mbrlen(const char *s, std::size_t n, MbState *ps);
std::size_t mbrtowc(char16_t *pwc, const char *s, std::size_t n, MbState *ps);
std::size_t wcrtomb(char *s, char16_t wc, MbState *ps);
std::size_t mbsrtowcs(char16_t *dst, const char **src, std::size_t n, MbState *ps);
std::size_t wcsrtombs(char *dst, const char16_t **src, std::size_t n, MbState *ps);
// The 32-bit return type keeps kWeof distinct from all 65536 char16_t values.
std::uint32_t btowc(int c);
int wctob(std::uint32_t wc);

}  // namespace vrx

#endif
