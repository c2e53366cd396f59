/* The wide-string functions, declared once for string.h and wchar.h.
   Included inside their extern "C" blocks; size_t and wchar_t come from
   stddef.h. */
#ifndef _VRX_WIDE_STRING_FUNCTIONS_H
#define _VRX_WIDE_STRING_FUNCTIONS_H
#include <stddef.h>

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
wchar_t *wcswcs(const wchar_t *s, const wchar_t *pattern);
wchar_t *wcstok(wchar_t *s, const wchar_t *delimiters, wchar_t **position);
wchar_t *_wcstok_xpg(wchar_t *s, const wchar_t *delimiters);
int wcscmp(const wchar_t *a, const wchar_t *b);
int wcsncmp(const wchar_t *a, const wchar_t *b, size_t n);
int wcsnicmp(const wchar_t *a, const wchar_t *b, size_t n);
size_t wcslen(const wchar_t *s);

#endif
