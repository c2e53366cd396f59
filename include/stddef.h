/* stddef: common definitions.  wchar_t is 16 bits and unsigned, as the
   drivers compile with -fshort-wchar. */
#ifndef _VRX_STDDEF_H
#define _VRX_STDDEF_H
#include <_vrx/features.h>

#define __VRX_NEED_WCHAR_T
#include <_vrx/size_t.h>
#include <_vrx/null.h>
typedef __PTRDIFF_TYPE__ ptrdiff_t;

#define offsetof(type, member) __builtin_offsetof(type, member)

#if __VRX_C11
/* The strictest alignment of a scalar type: long double, 16 bytes. */
typedef struct {
    __extension__ long long __vrx_ll __attribute__((__aligned__(__alignof__(long long))));
    long double __vrx_ld __attribute__((__aligned__(__alignof__(long double))));
} max_align_t;
#endif

#endif
