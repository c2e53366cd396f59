/* stdnoreturn: the noreturn function specifier of C11. */
#ifndef _VRX_STDNORETURN_H
#define _VRX_STDNORETURN_H
#ifndef __cplusplus
#define noreturn _Noreturn
#endif
#endif
