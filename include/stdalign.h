/* stdalign: alignas and alignof (keywords in C++11 and C23). */
#ifndef _VRX_STDALIGN_H
#define _VRX_STDALIGN_H
#if !defined(__cplusplus) && !(defined(__STDC_VERSION__) && __STDC_VERSION__ > 201710L)
#define alignas _Alignas
#define alignof _Alignof
#endif
#define __alignas_is_defined 1
#define __alignof_is_defined 1
#endif
