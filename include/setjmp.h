/* setjmp: non-local jumps. */
#ifndef _VRX_SETJMP_H
#define _VRX_SETJMP_H
#ifdef __cplusplus
extern "C" {
#endif

#include <_vrx/setjmp_records.h>
typedef __vrx_jmp_buf jmp_buf;

int setjmp(jmp_buf __env) __attribute__((__returns_twice__));
void longjmp(jmp_buf __env, int __value) __attribute__((__noreturn__));

#ifdef __cplusplus
}
#endif
#endif
