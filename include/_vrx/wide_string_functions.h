/* The wide-string functions, declared once for string.h and wchar.h.
   Included inside their extern "C" blocks; size_t and wchar_t come from
   _vrx/size_t.h. */
#ifndef _VRX_WIDE_STRING_FUNCTIONS_H
#define _VRX_WIDE_STRING_FUNCTIONS_H
#include <_vrx/features.h>
#define __VRX_NEED_WCHAR_T
#include <_vrx/size_t.h>

/* Counts here are wide characters, not bytes: with the 16-bit wchar_t an n of 4 covers 8 bytes.
   The two ranges must not overlap; wmemmove allows that. */
wchar_t *wmemcpy(wchar_t *__dst, const wchar_t *__src, size_t __n);
wchar_t *wmemmove(wchar_t *__dst, const wchar_t *__src, size_t __n);
wchar_t *wmemset(wchar_t *__dst, wchar_t __c, size_t __n);
wchar_t *wmemchr(const wchar_t *__s, wchar_t __c, size_t __n);
int wmemcmp(const wchar_t *__a, const wchar_t *__b, size_t __n);
wchar_t *wcscpy(wchar_t *__dst, const wchar_t *__src);
/* Leaves no terminating zero when the source has n or more characters; a shorter one is padded
   with zeros up to n. */
wchar_t *wcsncpy(wchar_t *__dst, const wchar_t *__src, size_t __n);
wchar_t *wcscat(wchar_t *__dst, const wchar_t *__src);
/* May write n + 1 characters, as the terminating zero is not counted in n. */
wchar_t *wcsncat(wchar_t *__dst, const wchar_t *__src, size_t __n);
wchar_t *wcschr(const wchar_t *__s, wchar_t __c);
wchar_t *wcsrchr(const wchar_t *__s, wchar_t __c);
wchar_t *wcspbrk(const wchar_t *__s, const wchar_t *__set);
size_t wcsspn(const wchar_t *__s, const wchar_t *__set);
size_t wcscspn(const wchar_t *__s, const wchar_t *__set);
wchar_t *wcsstr(const wchar_t *__s, const wchar_t *__pattern);
#if __VRX_POSIX
wchar_t *wcswcs(const wchar_t *__s, const wchar_t *__pattern);
#endif
/* Writes zeros into __s, so it cannot be a literal. */
wchar_t *wcstok(wchar_t *__s, const wchar_t *__delimiters, wchar_t **__position);
wchar_t *_wcstok_xpg(wchar_t *__s, const wchar_t *__delimiters);
int wcscmp(const wchar_t *__a, const wchar_t *__b);
int wcsncmp(const wchar_t *__a, const wchar_t *__b, size_t __n);
#if __VRX_EXTENSIONS
/* Under -std=c11 with _POSIX_C_SOURCE, wcswcs is declared but this is not. */
int wcsnicmp(const wchar_t *__a, const wchar_t *__b, size_t __n);
#endif
size_t wcslen(const wchar_t *__s);

#endif
