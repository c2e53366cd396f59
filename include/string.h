#ifndef _VRX_STRING_H
#define _VRX_STRING_H
#include <stddef.h>
#ifdef __cplusplus
extern "C" {
#endif

void *memcpy(void *dst, const void *src, size_t n);
void *memmove(void *dst, const void *src, size_t n);
void *_p6memcpy(void *dst, const void *src, size_t n);
void *_p6memmove(void *dst, const void *src, size_t n);
void *memset(void *dst, int c, size_t n);
void *memccpy(void *dst, const void *src, int c, size_t n);
void *memchr(const void *s, int c, size_t n);
int memcmp(const void *a, const void *b, size_t n);
int memicmp(const void *a, const void *b, size_t n);

/* The block copy routines the library uses itself, chosen for the
   processor on first use. */
extern void *(*_pfmemcpy)(void *, const void *, size_t);
extern void *(*_pfmemmove)(void *, const void *, size_t);

char *strcpy(char *dst, const char *src);
char *strncpy(char *dst, const char *src, size_t n);
char *strcat(char *dst, const char *src);
char *strncat(char *dst, const char *src, size_t n);
char *strchr(const char *s, int c);
char *strrchr(const char *s, int c);
char *strpbrk(const char *s, const char *set);
size_t strspn(const char *s, const char *set);
size_t strcspn(const char *s, const char *set);
char *strstr(const char *s, const char *pattern);
char *strtok(char *s, const char *delimiters);
size_t strlen(const char *s);
char *strdup(const char *s);
int strcmp(const char *a, const char *b);
int strncmp(const char *a, const char *b, size_t n);
int stricmp(const char *a, const char *b);
int strcmpi(const char *a, const char *b);
int strnicmp(const char *a, const char *b, size_t n);
char *strlwr(char *s);
char *strupr(char *s);
char *strrev(char *s);
char *strset(char *s, int c);
char *strnset(char *s, int c, size_t n);

/* Error texts from the runtime message file, in buffers of the calling
   thread: strerror for an error number, _strerror ("s: ", the text of the
   current errno and a line feed) for errno. */
char *strerror(int n);
char *_strerror(const char *s);

/* The wide-string functions (also declared by wchar.h). */
#include <_vrx/wide_string_functions.h>

#ifdef __cplusplus
}
#endif
#endif
