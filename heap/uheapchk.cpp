// Checking, filling and walking a heap, a given one or the calling
// thread's default heap: all through heap_check (heap_check.cpp).
#include "heap/heap_internal.h"

namespace vrx {

int _uheapchk(HeapRecord *heap) { return heap_check(heap, false, 0, nullptr); }
int _uheapset(HeapRecord *heap, unsigned fill) { return heap_check(heap, true, static_cast<unsigned char>(fill), nullptr); }
int _uheap_walk(HeapRecord *heap, HeapWalkCallback callback) { return heap_check(heap, false, 0, callback); }

int _heapchk() { return _uheapchk(current_default_heap()); }
int _heapset(unsigned fill) { return _uheapset(current_default_heap(), fill); }
int _heap_walk(HeapWalkCallback callback) { return _uheap_walk(current_default_heap(), callback); }

}  // namespace vrx
