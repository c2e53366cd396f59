// Exported data of the heap manager (runtime/exported_data.h says how these
// are built and reached).
#include "heap/heap_internal.h"

// The runtime heap is set while the runtime heaps exist; the function
// pointers start at the library's own heap functions.
VRX_EXPORTED_DATA(vrx::HeapRecord *, _reg_heap) = nullptr;
VRX_EXPORTED_DATA(vrx::UmallocFunction, _umalloc_ptr) = &_umalloc;
VRX_EXPORTED_DATA(vrx::UcallocFunction, _ucalloc_ptr) = &_ucalloc;
VRX_EXPORTED_DATA(vrx::UreallocFunction, _urealloc_ptr) = &_urealloc;
VRX_EXPORTED_DATA(vrx::UfreeFunction, _ufree_ptr) = &_ufree;
VRX_EXPORTED_DATA(vrx::UheapminFunction, _uheapmin_ptr) = &_uheapmin;
