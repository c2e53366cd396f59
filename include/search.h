#ifndef _VRX_SEARCH_H
#define _VRX_SEARCH_H
#include <stddef.h>
#ifdef __cplusplus
extern "C" {
#endif

void *_lfind(const void *__key, const void *__base, unsigned int *__count, unsigned int __size,
             int (*__compare)(const void *__key, const void *__element));
void *_lsearch(const void *__key, void *__base, unsigned int *__count, unsigned int __size,
               int (*__compare)(const void *__key, const void *__element));
void *bsearch(const void *__key, const void *__base, size_t __count, size_t __size,
              int (*__compare)(const void *__key, const void *__element));
void qsort(void *__base, size_t __count, size_t __size, int (*__compare)(const void *, const void *));

#ifdef __cplusplus
}
#endif
#endif
