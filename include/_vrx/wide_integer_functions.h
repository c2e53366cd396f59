/* Wide text to integer and to floating point, declared once for stdlib.h
   and wchar.h.  Included inside their extern "C" blocks, after
   _vrx/features.h. */
#ifndef _VRX_WIDE_INTEGER_FUNCTIONS_H
#define _VRX_WIDE_INTEGER_FUNCTIONS_H
#include <_vrx/features.h>
#define __VRX_NEED_WCHAR_T
#include <_vrx/size_t.h>

long wcstol(const wchar_t *__s, wchar_t **__end, int __radix);
unsigned long wcstoul(const wchar_t *__s, wchar_t **__end, int __radix);
#if __VRX_C99
__extension__ long long wcstoll(const wchar_t *__s, wchar_t **__end, int __radix);
__extension__ unsigned long long wcstoull(const wchar_t *__s, wchar_t **__end, int __radix);
#endif
double wcstod(const wchar_t *__s, wchar_t **__end);
long double wcstold(const wchar_t *__s, wchar_t **__end);

#endif
