// Shared memory objects: memory that a process and the children it starts
// see at the same address.  An object is a shared anonymous mapping; a
// child made by fork inherits it at the same address, so DosGetSharedMem
// there only checks that the address is the start of such an object and
// sets its access.  A program started by exec does not inherit the mapping:
// an address taken in the parent means nothing in it (named objects, which
// an unrelated process could map, are not provided).
#include <string.h>
#include <sys/mman.h>

#include "internal.h"

namespace vrxplat {
namespace {

struct SharedObject {
    uintptr_t base;
    uint32_t size;
};

constexpr uint32_t kMaxSharedObjects = 256;
pthread_mutex_t g_shared_memory_lock = PTHREAD_MUTEX_INITIALIZER;
SharedObject g_shared_objects[kMaxSharedObjects];
uint32_t g_shared_object_count;

int protection_of(uint32_t flags) {
    int p = 0;
    if (flags & PLAT_PAG_READ) p |= PROT_READ;
    if (flags & PLAT_PAG_WRITE) p |= PROT_READ | PROT_WRITE;
    if (flags & PLAT_PAG_EXECUTE) p |= PROT_READ | PROT_EXEC;
    return p;
}

SharedObject *find_shared(uintptr_t base) {
    for (uint32_t i = 0; i < g_shared_object_count; ++i)
        if (g_shared_objects[i].base == base) return &g_shared_objects[i];
    return nullptr;
}

}  // namespace

// For the memory entries: frees a shared object given by its base (true),
// or reports that the address is not one (false).
bool shared_memory_free(void *base) {
    Lock lock(g_shared_memory_lock);
    SharedObject *o = find_shared(reinterpret_cast<uintptr_t>(base));
    if (o == nullptr) return false;
    munmap(base, o->size);
    *o = g_shared_objects[--g_shared_object_count];
    return true;
}

// For the memory entries: the size of the shared object at `base`, or 0.
uint32_t shared_memory_size(const void *base) {
    Lock lock(g_shared_memory_lock);
    SharedObject *o = find_shared(reinterpret_cast<uintptr_t>(base));
    return o == nullptr ? 0 : o->size;
}

}  // namespace vrxplat

using namespace vrxplat;

PLAT_EXPORT plat_rc DosAllocSharedMem(void **base, const char *name, uint32_t size, uint32_t flags) {
    if (base == nullptr || size == 0) return PLAT_ERROR_INVALID_PARAMETER;
    if (name != nullptr) return PLAT_ERROR_NOT_SUPPORTED;
    const uint32_t known = uint32_t(PLAT_PAG_READ) | PLAT_PAG_WRITE | PLAT_PAG_EXECUTE | PLAT_PAG_COMMIT |
                           PLAT_OBJ_GETTABLE | PLAT_OBJ_GIVEABLE | PLAT_OBJ_TILE;
    if ((flags & ~known) || protection_of(flags) == 0) return PLAT_ERROR_INVALID_PARAMETER;
    if (size > 0xFFFFFFFFu - PLAT_ALLOC_GRANULE) return PLAT_ERROR_NOT_ENOUGH_MEMORY;
    uint32_t bytes = (size + PLAT_PAGE_SIZE - 1) & ~static_cast<uint32_t>(PLAT_PAGE_SIZE - 1);
    Lock lock(g_shared_memory_lock);
    if (g_shared_object_count == kMaxSharedObjects) return PLAT_ERROR_NOT_ENOUGH_MEMORY;
    // Shared anonymous pages are backed at once; an object is always
    // committed, with the access asked for.
    void *p = mmap(nullptr, bytes, protection_of(flags), MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return PLAT_ERROR_NOT_ENOUGH_MEMORY;
    g_shared_objects[g_shared_object_count++] = SharedObject{reinterpret_cast<uintptr_t>(p), bytes};
    *base = p;
    return PLAT_NO_ERROR;
}

PLAT_EXPORT plat_rc DosGetSharedMem(void *base, uint32_t flags) {
    if (protection_of(flags) == 0 || (flags & ~(uint32_t(PLAT_PAG_READ) | PLAT_PAG_WRITE | PLAT_PAG_EXECUTE)))
        return PLAT_ERROR_INVALID_PARAMETER;
    Lock lock(g_shared_memory_lock);
    SharedObject *o = find_shared(reinterpret_cast<uintptr_t>(base));
    if (o == nullptr) return PLAT_ERROR_INVALID_ADDRESS;
    if (mprotect(base, o->size, protection_of(flags)) != 0) return PLAT_ERROR_ACCESS_DENIED;
    return PLAT_NO_ERROR;
}

// Frees a shared object in this process (the memory lives on in the others
// that have it).
PLAT_EXPORT plat_rc DosFreeSharedMem(void *base) {
    return shared_memory_free(base) ? PLAT_NO_ERROR : PLAT_ERROR_INVALID_ADDRESS;
}
