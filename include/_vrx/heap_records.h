/* The heap statistics record of _ustats.  Included by the public header
   malloc.h and by the library's own code (heap/heap_internal.h), which
   checks the layout; it declares nothing but the record, under a reserved
   name. */
#ifndef _VRX_HEAP_RECORDS_H
#define _VRX_HEAP_RECORDS_H

typedef struct _HEAPSTATS {
    __SIZE_TYPE__ _provided; /* total bytes of the heap's segments */
    __SIZE_TYPE__ _used; /* bytes in use, headers included */
    int _tiled;
    int _shared;
    __SIZE_TYPE__ _max_free; /* largest free block */
    __SIZE_TYPE__ _allocations;
    __SIZE_TYPE__ _frees;
    __SIZE_TYPE__ _pool_min;
    __SIZE_TYPE__ _pool_max;
    __SIZE_TYPE__ _tile_bytes;
    __SIZE_TYPE__ _pool_allocations;
    __SIZE_TYPE__ _pool_frees;
    __SIZE_TYPE__ _pool_alignment;
    __SIZE_TYPE__ _pool_used;
    __SIZE_TYPE__ _reserved[2];
} _HEAPSTATS;

#endif
