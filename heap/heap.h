// The heap functions the rest of the library calls.  The runtime heap is the
// default heap of every thread until _udefault changes it; the library
// reaches it through the exported item _reg_heap (*xdata::_reg_heap).
#ifndef VRX_HEAP_HEAP_H
#define VRX_HEAP_HEAP_H

#include <cstddef>
#include <cstdint>

#include "runtime/exported_data.h"

namespace vrx {

struct HeapRecord;

// The types of the heap function pointers that the standard allocation
// functions call through.
using UmallocFunction = void *(*)(HeapRecord *, std::size_t);
using UcallocFunction = void *(*)(HeapRecord *, std::size_t, std::size_t);
using UreallocFunction = void *(*)(void *, std::size_t);
using UfreeFunction = void (*)(void *);
using UheapminFunction = int (*)(HeapRecord *);

void *malloc(std::size_t size);
void *calloc(std::size_t count, std::size_t size);
void *realloc(void *block, std::size_t size);
void free(void *block);
void *_umalloc(HeapRecord *heap, std::size_t size);

// Start-up and termination of the runtime heap and the tiled heap: create
// returns false when the system memory cannot be had.
bool heap_create_runtime_heaps();
void heap_release_runtime_heaps();

// Runs one allocation from the runtime heap's general allocator, with its
// small-block limit held at 0 for that call (the caller's ThreadData is not
// yet there to name a default heap).  The block never lives in a pool tile.
void *heap_alloc_general(std::size_t size);

}  // namespace vrx

// Exported data of the heap manager (heap/exported_data.cpp): the runtime
// heap (null outside start-up and termination) and the heap function
// pointers.
VRX_DECLARE_EXPORTED_DATA(vrx::HeapRecord *, _reg_heap);
VRX_DECLARE_EXPORTED_DATA(vrx::UmallocFunction, _umalloc_ptr);
VRX_DECLARE_EXPORTED_DATA(vrx::UcallocFunction, _ucalloc_ptr);
VRX_DECLARE_EXPORTED_DATA(vrx::UreallocFunction, _urealloc_ptr);
VRX_DECLARE_EXPORTED_DATA(vrx::UfreeFunction, _ufree_ptr);
VRX_DECLARE_EXPORTED_DATA(vrx::UheapminFunction, _uheapmin_ptr);

#endif
