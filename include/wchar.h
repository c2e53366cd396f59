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

/* Wide strings. */
wchar_t *wmemcpy(wchar_t *dst, const wchar_t *src, size_t n);
wchar_t *wmemmove(wchar_t *dst, const wchar_t *src, size_t n);
wchar_t *wmemset(wchar_t *dst, wchar_t c, size_t n);
wchar_t *wmemchr(const wchar_t *s, wchar_t c, size_t n);
int wmemcmp(const wchar_t *a, const wchar_t *b, size_t n);
wchar_t *wcscpy(wchar_t *dst, const wchar_t *src);
wchar_t *wcsncpy(wchar_t *dst, const wchar_t *src, size_t n);
wchar_t *wcscat(wchar_t *dst, const wchar_t *src);
wchar_t *wcsncat(wchar_t *dst, const wchar_t *src, size_t n);
wchar_t *wcschr(const wchar_t *s, wchar_t c);
wchar_t *wcsrchr(const wchar_t *s, wchar_t c);
wchar_t *wcspbrk(const wchar_t *s, const wchar_t *set);
size_t wcsspn(const wchar_t *s, const wchar_t *set);
size_t wcscspn(const wchar_t *s, const wchar_t *set);
wchar_t *wcsstr(const wchar_t *s, const wchar_t *pattern);
wchar_t *wcstok(wchar_t *s, const wchar_t *delimiters, wchar_t **position);
int wcscmp(const wchar_t *a, const wchar_t *b);
int wcsncmp(const wchar_t *a, const wchar_t *b, size_t n);
size_t wcslen(const wchar_t *s);
long wcstol(const wchar_t *s, wchar_t **end, int radix);
unsigned long wcstoul(const wchar_t *s, wchar_t **end, int radix);
long long wcstoll(const wchar_t *s, wchar_t **end, int radix);
unsigned long long wcstoull(const wchar_t *s, wchar_t **end, int radix);

#ifdef __cplusplus
}
#endif
#endif
