/* size_t, and wchar_t of C (a keyword in C++), for each standard header
   that defines them, so that none has to bring in all of stddef.h.
   wchar_t is 16 bits and unsigned (-fshort-wchar). */
#ifndef _VRX_SIZE_T
#define _VRX_SIZE_T
typedef __SIZE_TYPE__ size_t;
#endif
#if defined(__VRX_NEED_WCHAR_T) && !defined(_VRX_WCHAR_T) && !defined(__cplusplus)
#define _VRX_WCHAR_T
typedef __WCHAR_TYPE__ wchar_t;
#endif
#undef __VRX_NEED_WCHAR_T
