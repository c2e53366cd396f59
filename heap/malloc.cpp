// The standard allocation functions: they work on the calling thread's
// default heap through the exported heap function pointers.
#include "heap/heap_internal.h"
#include "heap/thread_cache.h"
#include "runtime/deferral.h"

namespace vrx {

// The heap functions' lock guards hold deferral scopes of their own, which
// inside the entry point's scope cost a look at the thread block each.
void *malloc(std::size_t size) {
    DeferralScope deferral;
    UmallocFunction f = *xdata::_umalloc_ptr;
    HeapRecord *heap = current_default_heap();
    // The library's own _umalloc, taken apart so that a request the
    // calling thread's bins serve makes no call.
    if (f == &_umalloc) {
        if (size == 0) return nullptr;
        if (void *cached = cache_take(deferral.tib_, heap, size)) return cached;
        return umalloc_locked(heap, size);
    }
    return f(heap, size);
}

void *calloc(std::size_t count, std::size_t size) {
    DeferralScope deferral;
    return (*xdata::_ucalloc_ptr)(current_default_heap(), count, size);
}

void *realloc(void *block, std::size_t size) {
    DeferralScope deferral;
    if (block == nullptr) return (*xdata::_umalloc_ptr)(current_default_heap(), size);
    return (*xdata::_urealloc_ptr)(block, size);
}

void free(void *block) {
    UfreeFunction f = *xdata::_ufree_ptr;
    if (f == &_ufree)
        ufree_inline(block);
    else
        f(block);
}

}  // namespace vrx
