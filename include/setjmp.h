#ifndef _VRX_SETJMP_H
#define _VRX_SETJMP_H
#ifdef __cplusplus
extern "C" {
#endif

#include <_vrx/setjmp_records.h>
typedef __vrx_jmp_buf jmp_buf;

int setjmp(jmp_buf env);
void longjmp(jmp_buf env, int value) __attribute__((noreturn));

#ifdef __cplusplus
}
#endif
#endif
