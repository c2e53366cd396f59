// The runtime heap and the tiled heap: made at start-up, given back at
// termination; the default heap of each thread, the traversal lock, and
// the runtime's own allocations from the runtime heap.
#include <vrxplat/vrxplat.h>

#include "heap/heap_internal.h"
#include "heap/thread_cache.h"
#include "runtime/exported_data.h"
#include "runtime/runtime_data.h"

namespace vrx {

HeapRecord *default_heap_override = nullptr;
HeapRecord *tiled_heap = nullptr;

namespace {

RuntimeLock g_traversal_lock;
bool g_traversal_lock_made = false;

void *runtime_chunk = nullptr;
void *tiled_chunk = nullptr;

void *get_system_memory(std::size_t *size, int *clean, std::uint32_t unit, std::uint32_t flags) {
    std::uint64_t want = (static_cast<std::uint64_t>(*size) + unit - 1) & ~static_cast<std::uint64_t>(unit - 1);
    if (want == 0 || want > 0xFFF00000u) return nullptr;
    void *memory = nullptr;
    if (DosAllocMem(&memory, static_cast<std::uint32_t>(want), flags) != 0) return nullptr;
    *size = static_cast<std::size_t>(want);
    *clean = 1;
    return memory;
}

void *runtime_get_more(HeapRecord *, std::size_t *size, int *clean) {
    return get_system_memory(size, clean, 0x100000u, PLAT_PAG_COMMIT | PLAT_PAG_READ | PLAT_PAG_WRITE);
}

void *tiled_get_more(HeapRecord *, std::size_t *size, int *clean) {
    return get_system_memory(size, clean, 0x10000u, PLAT_OBJ_TILE | PLAT_PAG_COMMIT | PLAT_PAG_READ | PLAT_PAG_WRITE);
}
static_assert((PLAT_OBJ_TILE | PLAT_PAG_COMMIT) == 0x50);

void release_system_memory(HeapRecord *, void *memory, std::size_t) { DosFreeMem(memory); }

HeapRecord *make_library_heap(HeapGetMore get_more, int type, void **chunk) {
    std::size_t size = 256;
    int clean = 0;
    void *memory = get_more(nullptr, &size, &clean);
    if (memory == nullptr) return nullptr;
    HeapRecord *heap = _ucreate(memory, size, clean, type, get_more, release_system_memory);
    if (heap == nullptr) {
        DosFreeMem(memory);
        return nullptr;
    }
    *chunk = memory;
    return heap;
}

}  // namespace

bool traversal_lock_setup() {
    if (g_traversal_lock_made) return true;
    if (_SemCreate(&g_traversal_lock, 1) != kSemOk) return false;
    g_traversal_lock_made = true;
    return true;
}

RuntimeLock *traversal_lock() { return &g_traversal_lock; }

HeapRecord *thread_default_heap() { return _CrtGetLocalData()->default_heap; }

bool heap_create_runtime_heaps() {
    // Without the caches' thread word and lock every request takes the
    // heap's lock, as it always could.
    cache_setup();
    HeapRecord *runtime = make_library_heap(runtime_get_more, kHeapTypeRegular, &runtime_chunk);
    if (runtime == nullptr) return false;
    *xdata::_reg_heap = runtime;
    default_heap_override = runtime;
    HeapRecord *tiled = make_library_heap(tiled_get_more, kHeapTypeTiled, &tiled_chunk);
    if (tiled == nullptr) {
        heap_release_runtime_heaps();
        return false;
    }
    tiled_heap = tiled;
    return true;
}

void heap_release_runtime_heaps() {
    if (HeapRecord *runtime = *xdata::_reg_heap) {
        _uheapmin(runtime);
        heap_unregister(runtime);
        runtime->head_magic = runtime->tail_magic = kHeapDeadMagic;
        _SemClose(&runtime->lock);
        if (g_traversal_lock_made) {
            _SemClose(&g_traversal_lock);
            g_traversal_lock_made = false;
        }
        if (default_heap_override == runtime) default_heap_override = nullptr;
        *xdata::_reg_heap = nullptr;
        DosFreeMem(runtime_chunk);
        runtime_chunk = nullptr;
    }
    if (tiled_heap != nullptr) {
        heap_unregister(tiled_heap);
        tiled_heap->head_magic = tiled_heap->tail_magic = kHeapDeadMagic;
        tiled_heap = nullptr;
        DosFreeMem(tiled_chunk);
        tiled_chunk = nullptr;
    }
    heap_registry_release();
}

void *heap_alloc_general(std::size_t size) {
    HeapRecord *heap = *xdata::_reg_heap;
    if (!heap_is_live(heap) || size == 0) return nullptr;
    // The pools are passed by, not switched off: the pool fields stay as
    // other threads see them, and the whole call runs under the heap's lock.
    LockGuard guard(heap_lock_of(heap), FatalSite::kGeneralAllocRelease);
    if (!guard.held()) return nullptr;
    return large_alloc(heap, static_cast<std::uint32_t>(size), false);
}

HeapRecord *_runtime_heap() { return *xdata::_reg_heap; }

}  // namespace vrx
