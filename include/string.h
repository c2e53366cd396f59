/* string: string and memory functions. */
#ifndef _VRX_STRING_H
#define _VRX_STRING_H
#include <_vrx/features.h>
#include <_vrx/size_t.h>
#include <_vrx/null.h>
#ifdef __cplusplus
extern "C" {
#endif

void *memcpy(void *__dst, const void *__src, size_t __n);
void *memmove(void *__dst, const void *__src, size_t __n);
void *_p6memcpy(void *__dst, const void *__src, size_t __n);
void *_p6memmove(void *__dst, const void *__src, size_t __n);
void *memset(void *__dst, int __c, size_t __n);
void *memchr(const void *__s, int __c, size_t __n);
int memcmp(const void *__a, const void *__b, size_t __n);

/* The block copy routines the library uses itself, chosen for the
   processor on first use. */
extern void *(*_pfmemcpy)(void *, const void *, size_t);
extern void *(*_pfmemmove)(void *, const void *, size_t);

char *strcpy(char *__dst, const char *__src);
char *strncpy(char *__dst, const char *__src, size_t __n);
char *strcat(char *__dst, const char *__src);
char *strncat(char *__dst, const char *__src, size_t __n);
char *strchr(const char *__s, int __c);
char *strrchr(const char *__s, int __c);
char *strpbrk(const char *__s, const char *__set);
size_t strspn(const char *__s, const char *__set);
size_t strcspn(const char *__s, const char *__set);
char *strstr(const char *__s, const char *__pattern);
char *strtok(char *__s, const char *__delimiters);
size_t strlen(const char *__s);
int strcmp(const char *__a, const char *__b);
int strncmp(const char *__a, const char *__b, size_t __n);

/* Error texts from the runtime message file, in buffers of the calling
   thread: strerror for an error number, _strerror ("s: ", the text of the
   current errno and a line feed) for errno. */
char *strerror(int __n);
char *_strerror(const char *__s);

#if __VRX_POSIX || (defined(__STDC_VERSION__) && __STDC_VERSION__ > 201710L)
void *memccpy(void *__dst, const void *__src, int __c, size_t __n);
char *strdup(const char *__s);
#endif

#if __VRX_EXTENSIONS
/* Comparisons that ignore the case of letters, case changes in place. */
int memicmp(const void *__a, const void *__b, size_t __n);
int stricmp(const char *__a, const char *__b);
int strcmpi(const char *__a, const char *__b);
int strnicmp(const char *__a, const char *__b, size_t __n);
char *strlwr(char *__s);
char *strupr(char *__s);
char *strrev(char *__s);
char *strset(char *__s, int __c);
char *strnset(char *__s, int __c, size_t __n);

/* The wide-string functions (also declared by wchar.h). */
#include <_vrx/wide_string_functions.h>
#endif

#ifdef __cplusplus
}
#endif
#endif
