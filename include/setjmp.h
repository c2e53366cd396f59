#ifndef _VRX_SETJMP_H
#define _VRX_SETJMP_H
#ifdef __cplusplus
extern "C" {
#endif

/* Frame pointer, return address, stack pointer, ebx, edi, esi, exception
   handler chain head, floating-point control word. */
typedef int jmp_buf[8];

int setjmp(jmp_buf env);
void longjmp(jmp_buf env, int value) __attribute__((noreturn));

#ifdef __cplusplus
}
#endif
#endif
