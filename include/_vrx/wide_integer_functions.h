/* Wide text to integer, declared once for stdlib.h and wchar.h.  Included
   inside their extern "C" blocks; wchar_t comes from stddef.h. */
#ifndef _VRX_WIDE_INTEGER_FUNCTIONS_H
#define _VRX_WIDE_INTEGER_FUNCTIONS_H
#include <stddef.h>

long wcstol(const wchar_t *s, wchar_t **end, int radix);
unsigned long wcstoul(const wchar_t *s, wchar_t **end, int radix);
long long wcstoll(const wchar_t *s, wchar_t **end, int radix);
unsigned long long wcstoull(const wchar_t *s, wchar_t **end, int radix);

#endif
