// The tiled heap's functions: the heap functions on the process's tiled
// heap, whose blocks do not cross a 64 KB boundary.
#include "heap/heap_internal.h"

namespace vrx {

void *_tmalloc(std::size_t size) { return _umalloc(tiled_heap, size); }
void *_tcalloc(std::size_t count, std::size_t size) { return _ucalloc(tiled_heap, count, size); }
void *_trealloc(void *block, std::size_t size) {
    return block == nullptr ? _tmalloc(size) : _urealloc(block, size);
}
void _tfree(void *block) { _ufree(block); }
int _theapmin() { return _uheapmin(tiled_heap); }

}  // namespace vrx
