/* Heaps: the default heap functions, heaps in memory the program gives
   (user heaps, shared heaps, tiled heaps), pools, statistics, checking and
   walking. */
#ifndef _VRX_MALLOC_H
#define _VRX_MALLOC_H
#include <stddef.h>
#ifdef __cplusplus
extern "C" {
#endif

typedef struct _HeapRecord *Heap_t;

/* Heap types of _ucreate.  A shared heap lives in shared memory
   (DosAllocSharedMem) with a lock that other processes open with _uopen.
   Its blocks are addresses: a child made by fork sees the memory, and so
   every block, at the same address; a program started by exec does not
   inherit the memory, and addresses taken before the exec mean nothing in
   it. */
#define _HEAP_TILED 1
#define _HEAP_SHARED 2
#define _HEAP_REGULAR 4

/* Memory given to _ucreate or _uaddmem is all zeros. */
#define _BLOCK_CLEAN 1

/* Results of _uheapchk, _uheapset and _uheap_walk. */
#define _HEAPOK 0
#define _HEAPEMPTY 1
#define _HEAPBADNODE 2
#define _HEAPBADBEGIN 3

/* Entry kinds the walk callback sees. */
#define _FREEENTRY 4
#define _USEDENTRY 5

/* Flags of _upool. */
#define _POOL_PRESERVE 1
#define _POOL_ALIGN4 4
#define _POOL_ALIGN16 16

#include <_vrx/heap_records.h>

typedef void *(*_HeapGetMore)(Heap_t __heap, size_t *__size, int *__clean);
typedef void (*_HeapRelease)(Heap_t __heap, void *__memory, size_t __length);
typedef int (*_HeapWalker)(const void *__entry, size_t __length, int __kind, int __status, const char *__file,
                           size_t __line);

void *malloc(size_t __size);
void *calloc(size_t __count, size_t __size);
void *realloc(void *__block, size_t __size);
void free(void *__block);
int _heapmin(void);
int _heapchk(void);
int _heapset(unsigned int __fill);
int _heap_walk(_HeapWalker __callback);

Heap_t _ucreate(void *__memory, size_t __size, int __clean, int __type, _HeapGetMore __get_more,
                _HeapRelease __release);
Heap_t _uaddmem(Heap_t __heap, void *__memory, size_t __size, int __clean);
int _uopen(Heap_t __heap);
int _uclose(Heap_t __heap);
int _udestroy(Heap_t __heap, int __force);
void *_umalloc(Heap_t __heap, size_t __size);
void *_ucalloc(Heap_t __heap, size_t __count, size_t __size);
void *_urealloc(void *__block, size_t __size);
void _ufree(void *__block);
int _uheapmin(Heap_t __heap);
Heap_t _udefault(Heap_t __heap);
Heap_t _mheap(const void *__block);
size_t _msize(const void *__block);
int _ustats(Heap_t __heap, _HEAPSTATS *__stats);
int _upool(Heap_t __heap, size_t __min, size_t __max, size_t __cells, int __flags);
int _uheapchk(Heap_t __heap);
int _uheapset(Heap_t __heap, unsigned int __fill);
int _uheap_walk(Heap_t __heap, _HeapWalker __callback);
Heap_t _runtime_heap(void);

/* The tiled heap: memory that 16-bit code can address. */
void *_tmalloc(size_t __size);
void *_tcalloc(size_t __count, size_t __size);
void *_trealloc(void *__block, size_t __size);
void _tfree(void *__block);
int _theapmin(void);

/* The runtime heap, and the functions malloc, calloc, realloc, free and
   _heapmin reach the default heap through (a program may replace them). */
extern Heap_t _reg_heap;
extern void *(*_umalloc_ptr)(Heap_t, size_t);
extern void *(*_ucalloc_ptr)(Heap_t, size_t, size_t);
extern void *(*_urealloc_ptr)(void *, size_t);
extern void (*_ufree_ptr)(void *);
extern int (*_uheapmin_ptr)(Heap_t);

#ifdef __cplusplus
}
#endif
#endif
