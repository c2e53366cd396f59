#ifndef _VRX_STDLIB_H
#define _VRX_STDLIB_H
#include <stddef.h>
#ifdef __cplusplus
extern "C" {
#endif

#define EXIT_SUCCESS 0
#define EXIT_FAILURE 1

/* exit and atexit come with the program's start-up code. */
void exit(int status) __attribute__((noreturn));
int atexit(void (*routine)(void));
void _exit(int status) __attribute__((noreturn));

char *getenv(const char *name);

extern char **_environ;
extern unsigned char _osmajor;
extern unsigned char _osminor;
extern unsigned char _osmode;

#ifdef __cplusplus
}
#endif
#endif
