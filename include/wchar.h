/* wchar: wide characters and strings, multibyte conversion. */
#ifndef _VRX_WCHAR_H
#define _VRX_WCHAR_H
#include <_vrx/features.h>
#define __VRX_NEED_WCHAR_T
#include <_vrx/size_t.h>
#include <_vrx/null.h>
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

struct tm;

/* Multibyte and wide conversion; a null state pointer uses a state of the
   function's own. */
wint_t btowc(int __c);
int wctob(wint_t __wc);
int mbsinit(const mbstate_t *__ps);
size_t mbrlen(const char *__s, size_t __n, mbstate_t *__ps);
size_t mbrtowc(wchar_t *__pwc, const char *__s, size_t __n, mbstate_t *__ps);
size_t wcrtomb(char *__s, wchar_t __wc, mbstate_t *__ps);
size_t mbsrtowcs(wchar_t *__dst, const char **__src, size_t __n, mbstate_t *__ps);
size_t wcsrtombs(char *__dst, const wchar_t **__src, size_t __n, mbstate_t *__ps);
#if __VRX_POSIX
int wcwidth(wint_t __wc);
int wcswidth(const wchar_t *__pwcs, size_t __n);
#endif

/* Wide characters of streams, and the wide printf and scanf families
   (also declared by stdio.h outside the strict modes). */
#include <_vrx/wide_stream_functions.h>

/* Times as wide text (also declared by time.h). */
size_t wcsftime(wchar_t *__ws, size_t __max, const wchar_t *__format, const struct tm *__tm);

/* Wide strings and wide text to integer. */
#include <_vrx/wide_string_functions.h>
#include <_vrx/wide_integer_functions.h>

#ifdef __cplusplus
}
#endif
#endif
