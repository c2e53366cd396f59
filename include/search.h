#ifndef _VRX_SEARCH_H
#define _VRX_SEARCH_H
#include <stddef.h>
#ifdef __cplusplus
extern "C" {
#endif

void *_lfind(const void *key, const void *base, unsigned int *count, unsigned int size,
             int (*compare)(const void *key, const void *element));
void *_lsearch(const void *key, void *base, unsigned int *count, unsigned int size,
               int (*compare)(const void *key, const void *element));
void *bsearch(const void *key, const void *base, size_t count, size_t size,
              int (*compare)(const void *key, const void *element));
void qsort(void *base, size_t count, size_t size, int (*compare)(const void *, const void *));

#ifdef __cplusplus
}
#endif
#endif
