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

typedef void *(*_HeapGetMore)(Heap_t heap, size_t *size, int *clean);
typedef void (*_HeapRelease)(Heap_t heap, void *memory, size_t length);
typedef int (*_HeapWalker)(const void *entry, size_t length, int kind, int status, const char *file,
                           size_t line);

void *malloc(size_t size);
void *calloc(size_t count, size_t size);
void *realloc(void *block, size_t size);
void free(void *block);
int _heapmin(void);
int _heapchk(void);
int _heapset(unsigned int fill);
int _heap_walk(_HeapWalker callback);

Heap_t _ucreate(void *memory, size_t size, int clean, int type, _HeapGetMore get_more, _HeapRelease release);
Heap_t _uaddmem(Heap_t heap, void *memory, size_t size, int clean);
int _uopen(Heap_t heap);
int _uclose(Heap_t heap);
int _udestroy(Heap_t heap, int force);
void *_umalloc(Heap_t heap, size_t size);
void *_ucalloc(Heap_t heap, size_t count, size_t size);
void *_urealloc(void *block, size_t size);
void _ufree(void *block);
int _uheapmin(Heap_t heap);
Heap_t _udefault(Heap_t heap);
Heap_t _mheap(const void *block);
size_t _msize(const void *block);
int _ustats(Heap_t heap, _HEAPSTATS *stats);
int _upool(Heap_t heap, size_t min, size_t max, size_t cells, int flags);
int _uheapchk(Heap_t heap);
int _uheapset(Heap_t heap, unsigned int fill);
int _uheap_walk(Heap_t heap, _HeapWalker callback);
Heap_t _runtime_heap(void);

/* The tiled heap: memory that 16-bit code can address. */
void *_tmalloc(size_t size);
void *_tcalloc(size_t count, size_t size);
void *_trealloc(void *block, size_t size);
void _tfree(void *block);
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
