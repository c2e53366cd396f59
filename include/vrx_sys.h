/* VRX32RTL extensions: the system interface layer. */
#ifndef _VRX_SYS_H
#define _VRX_SYS_H
#ifdef __cplusplus
extern "C" {
#endif

void _SysExitProcess(unsigned long code) __attribute__((noreturn));
unsigned long _SysWriteFile(unsigned long handle, const void *buffer, unsigned long count,
                            unsigned long *written);

#ifdef __cplusplus
}
#endif
#endif
