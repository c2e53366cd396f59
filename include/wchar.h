#ifndef _VRX_WCHAR_H
#define _VRX_WCHAR_H
#include <stddef.h>
#include <wctype.h>
#ifdef __cplusplus
extern "C" {
#endif

/* wchar_t is 16 bits: a character of the code page (its byte, or lead byte
   times 256 plus trail byte). */
#ifndef WCHAR_MIN
#define WCHAR_MIN 0
#define WCHAR_MAX 0xffff
#endif

/* The conversion state: 0 initially, else the lead byte of an incomplete
   double-byte character. */
typedef unsigned short mbstate_t;

/* Multibyte and wide conversion; a null state pointer uses a state of the
   function's own. */
wint_t btowc(int c);
int wctob(wint_t wc);
int mbsinit(const mbstate_t *ps);
size_t mbrlen(const char *s, size_t n, mbstate_t *ps);
size_t mbrtowc(wchar_t *pwc, const char *s, size_t n, mbstate_t *ps);
size_t wcrtomb(char *s, wchar_t wc, mbstate_t *ps);
size_t mbsrtowcs(wchar_t *dst, const char **src, size_t n, mbstate_t *ps);
size_t wcsrtombs(char *dst, const wchar_t **src, size_t n, mbstate_t *ps);
int wcwidth(wint_t wc);
int wcswidth(const wchar_t *pwcs, size_t n);

/* Wide strings and wide text to integer. */
#include <_vrx/wide_string_functions.h>
#include <_vrx/wide_integer_functions.h>

#ifdef __cplusplus
}
#endif
#endif
