/* stdarg: variable argument lists, over the compiler's built-ins. */
#ifndef _VRX_STDARG_H
#define _VRX_STDARG_H
#include <_vrx/features.h>
typedef __builtin_va_list va_list;
#define va_start(ap, last) __builtin_va_start(ap, last)
#define va_arg(ap, type) __builtin_va_arg(ap, type)
#define va_end(ap) __builtin_va_end(ap)
#if __VRX_C99
#define va_copy(destination, source) __builtin_va_copy(destination, source)
#endif
#define __va_copy(destination, source) __builtin_va_copy(destination, source)
#endif
