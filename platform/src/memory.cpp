// Memory objects: address space reserved in 64 KB units, pages committed and
// decommitted within it.  Each object keeps one state byte per page.
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>

#include "internal.h"

namespace vrxplat {
namespace {

constexpr uint8_t kPageCommitted = 0x80;
constexpr uint32_t kPageAccess = uint32_t(PLAT_PAG_READ) | PLAT_PAG_WRITE | PLAT_PAG_EXECUTE | PLAT_PAG_GUARD;

struct Object {
    uintptr_t base;
    uint32_t size;     // bytes, a multiple of the page size
    uint32_t flags;    // access bits and PLAT_OBJ_TILE as allocated
    uint8_t *pages;    // state byte of each page
};

pthread_mutex_t g_memory_lock = PTHREAD_MUTEX_INITIALIZER;
Object *g_objects;
uint32_t g_object_count, g_object_capacity;

// Tiled objects lie below 512 MB, the range that 16:16 addresses reach.
const uintptr_t kTileLimit = 0x20000000u;
uintptr_t g_tile_cursor = 0x01000000u;

int prot_of(uint32_t access) {
    if (access & PLAT_PAG_GUARD) return PROT_NONE;  // a guard page faults on any access
    int p = 0;
    if (access & PLAT_PAG_READ) p |= PROT_READ;
    if (access & PLAT_PAG_WRITE) p |= PROT_READ | PROT_WRITE;
    if (access & PLAT_PAG_EXECUTE) p |= PROT_READ | PROT_EXEC;
    return p;
}

Object *find_object(uintptr_t address) {
    for (uint32_t i = 0; i < g_object_count; ++i)
        if (address >= g_objects[i].base && address < g_objects[i].base + g_objects[i].size) return &g_objects[i];
    return nullptr;
}

// An address range of SIZE bytes aligned to 64 KB, reserved without access.
void *reserve(uint32_t size, bool tiled) {
    const uintptr_t granule = PLAT_ALLOC_GRANULE;
    uint32_t span = (size + granule - 1) & ~static_cast<uint32_t>(granule - 1);
    if (tiled) {
        // Try fixed addresses below the tile limit, from a cursor that moves on.
        uintptr_t at = g_tile_cursor;
        for (uintptr_t tries = kTileLimit / granule; tries > 0; --tries, at += granule) {
            if (at + span > kTileLimit) at = 0x00100000u;  // wrap: above the first megabyte
            if (at + span > kTileLimit) break;             // larger than the range
            void *p = mmap(reinterpret_cast<void *>(at), span, PROT_NONE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED_NOREPLACE, -1, 0);
            if (p == MAP_FAILED) {
                if (errno == EEXIST || errno == EPERM) continue;
                break;
            }
            if (reinterpret_cast<uintptr_t>(p) == at) {
                g_tile_cursor = at + span;
                return p;
            }
            munmap(p, span);  // an old kernel took the address as a hint only
        }
        // Nothing free below the limit: an ordinary address.
    }
    size_t len = static_cast<size_t>(span) + granule;
    void *p = mmap(nullptr, len, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    uintptr_t a = reinterpret_cast<uintptr_t>(p);
    uintptr_t aligned = (a + granule - 1) & ~(granule - 1);
    if (aligned > a) munmap(p, aligned - a);
    uintptr_t end = a + len, want_end = aligned + span;
    if (end > want_end) munmap(reinterpret_cast<void *>(want_end), end - want_end);
    return reinterpret_cast<void *>(aligned);
}

plat_rc commit(Object &o, uint32_t first, uint32_t count, uint32_t access) {
    void *at = reinterpret_cast<void *>(o.base + first * PLAT_PAGE_SIZE);
    if (mprotect(at, count * PLAT_PAGE_SIZE, prot_of(access)) != 0) return PLAT_ERROR_NOT_ENOUGH_MEMORY;
    for (uint32_t i = first; i < first + count; ++i)
        o.pages[i] = static_cast<uint8_t>(kPageCommitted | (access & kPageAccess));
    return PLAT_NO_ERROR;
}

}  // namespace
}  // namespace vrxplat

using namespace vrxplat;

PLAT_EXPORT plat_rc DosAllocMem(void **base, uint32_t size, uint32_t flags) {
    if (base == nullptr || size == 0) return PLAT_ERROR_INVALID_PARAMETER;
    const uint32_t known = kPageAccess | PLAT_PAG_COMMIT | PLAT_OBJ_TILE;
    if ((flags & ~known) || (flags & (PLAT_PAG_READ | PLAT_PAG_WRITE | PLAT_PAG_EXECUTE)) == 0)
        return PLAT_ERROR_INVALID_PARAMETER;
    if (size > 0xFFFFFFFFu - PLAT_ALLOC_GRANULE) return PLAT_ERROR_NOT_ENOUGH_MEMORY;
    uint32_t bytes = (size + PLAT_PAGE_SIZE - 1) & ~static_cast<uint32_t>(PLAT_PAGE_SIZE - 1);
    uint32_t pages = bytes / PLAT_PAGE_SIZE;
    Lock lock(g_memory_lock);
    if (g_object_count == g_object_capacity) {
        uint32_t n = g_object_capacity ? g_object_capacity * 2 : 64;
        void *p = realloc(g_objects, n * sizeof(Object));
        if (p == nullptr) return PLAT_ERROR_NOT_ENOUGH_MEMORY;
        g_objects = static_cast<Object *>(p);
        g_object_capacity = n;
    }
    uint8_t *state = static_cast<uint8_t *>(malloc(pages));
    if (state == nullptr) return PLAT_ERROR_NOT_ENOUGH_MEMORY;
    void *p = reserve(bytes, (flags & PLAT_OBJ_TILE) != 0);
    if (p == nullptr) {
        free(state);
        return PLAT_ERROR_NOT_ENOUGH_MEMORY;
    }
    Object &o = g_objects[g_object_count];
    o.base = reinterpret_cast<uintptr_t>(p);
    o.size = bytes;
    o.flags = flags & (kPageAccess | PLAT_OBJ_TILE);
    o.pages = state;
    clear_bytes(state, pages);
    if (flags & PLAT_PAG_COMMIT) {
        plat_rc rc = commit(o, 0, pages, flags);
        if (rc != 0) {
            munmap(p, bytes);
            free(state);
            return rc;
        }
    }
    ++g_object_count;
    *base = p;
    return PLAT_NO_ERROR;
}

// Commits (0x10) or decommits (0x20) the pages of the range, or changes the
// access of committed pages.  Committing pages that are already committed
// only sets their access; decommitted pages read as zeros when committed again.
PLAT_EXPORT plat_rc DosSetMem(void *base, uint32_t size, uint32_t flags) {
    const uint32_t known = kPageAccess | PLAT_PAG_COMMIT | PLAT_PAG_DECOMMIT | PLAT_PAG_DEFAULT;
    if (size == 0 || (flags & ~known)) return PLAT_ERROR_INVALID_PARAMETER;
    bool do_commit = flags & PLAT_PAG_COMMIT, do_decommit = flags & PLAT_PAG_DECOMMIT;
    if (do_commit && do_decommit) return PLAT_ERROR_INVALID_PARAMETER;
    uintptr_t a = reinterpret_cast<uintptr_t>(base);
    Lock lock(g_memory_lock);
    Object *o = find_object(a);
    if (o == nullptr) return PLAT_ERROR_INVALID_ADDRESS;
    uintptr_t first_addr = a & ~static_cast<uintptr_t>(PLAT_PAGE_SIZE - 1);
    uint64_t end = static_cast<uint64_t>(a) + size;
    if (end > o->base + o->size) return PLAT_ERROR_INVALID_ADDRESS;
    uint32_t first = static_cast<uint32_t>((first_addr - o->base) / PLAT_PAGE_SIZE);
    uint32_t last = static_cast<uint32_t>((end - 1 - o->base) / PLAT_PAGE_SIZE);
    uint32_t count = last - first + 1;
    uint32_t access = flags & kPageAccess;
    if (flags & PLAT_PAG_DEFAULT) access = o->flags & kPageAccess;
    if (do_decommit) {
        void *at = reinterpret_cast<void *>(o->base + first * PLAT_PAGE_SIZE);
        if (madvise(at, count * PLAT_PAGE_SIZE, MADV_DONTNEED) != 0 ||
            mprotect(at, count * PLAT_PAGE_SIZE, PROT_NONE) != 0)
            return PLAT_ERROR_INVALID_ADDRESS;
        memset(o->pages + first, 0, count);
        return PLAT_NO_ERROR;
    }
    if ((access & (PLAT_PAG_READ | PLAT_PAG_WRITE | PLAT_PAG_EXECUTE)) == 0) return PLAT_ERROR_INVALID_PARAMETER;
    if (!do_commit)
        for (uint32_t i = first; i <= last; ++i)
            if (!(o->pages[i] & kPageCommitted)) return PLAT_ERROR_ACCESS_DENIED;
    return commit(*o, first, count, access);
}

PLAT_EXPORT plat_rc DosFreeMem(void *base) {
    uintptr_t a = reinterpret_cast<uintptr_t>(base);
    Lock lock(g_memory_lock);
    for (uint32_t i = 0; i < g_object_count; ++i) {
        if (g_objects[i].base != a) continue;
        munmap(base, g_objects[i].size);
        free(g_objects[i].pages);
        g_objects[i] = g_objects[--g_object_count];
        return PLAT_NO_ERROR;
    }
    return PLAT_ERROR_INVALID_ADDRESS;
}

// The size of the run of pages from the address (at most *size bytes) whose
// state is that of the first, and that state: PAG_COMMIT or PAG_DEFAULT
// (reserved), the access bits, PAG_BASE on an object's first page, PAG_FREE
// outside every object.
PLAT_EXPORT plat_rc DosQueryMem(void *base, uint32_t *size, uint32_t *flags) {
    if (size == nullptr || flags == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    uintptr_t a = reinterpret_cast<uintptr_t>(base) & ~static_cast<uintptr_t>(PLAT_PAGE_SIZE - 1);
    uint32_t limit = *size == 0 ? 0xFFFFFFFFu : *size;
    Lock lock(g_memory_lock);
    Object *o = find_object(a);
    if (o == nullptr) {
        // Free space up to the next object (or the limit).
        uintptr_t next = ~static_cast<uintptr_t>(0);
        for (uint32_t i = 0; i < g_object_count; ++i)
            if (g_objects[i].base > a && g_objects[i].base < next) next = g_objects[i].base;
        uint64_t run = static_cast<uint64_t>(next) - a;
        *size = run < limit ? static_cast<uint32_t>(run) : limit;
        *flags = PLAT_PAG_FREE;
        return PLAT_NO_ERROR;
    }
    uint32_t first = static_cast<uint32_t>((a - o->base) / PLAT_PAGE_SIZE);
    uint32_t pages = o->size / PLAT_PAGE_SIZE;
    uint8_t s = o->pages[first];
    uint32_t i = first + 1;
    while (i < pages && o->pages[i] == s && static_cast<uint64_t>(i - first) * PLAT_PAGE_SIZE < limit) ++i;
    uint64_t run = static_cast<uint64_t>(i - first) * PLAT_PAGE_SIZE;
    uint32_t lim_pages = (limit + PLAT_PAGE_SIZE - 1) / PLAT_PAGE_SIZE;
    if (limit != 0xFFFFFFFFu && run > static_cast<uint64_t>(lim_pages) * PLAT_PAGE_SIZE)
        run = static_cast<uint64_t>(lim_pages) * PLAT_PAGE_SIZE;
    *size = static_cast<uint32_t>(run);
    uint32_t f;
    if (s & kPageCommitted) f = PLAT_PAG_COMMIT | (s & kPageAccess);
    else f = PLAT_PAG_DEFAULT | (o->flags & (PLAT_PAG_READ | PLAT_PAG_WRITE | PLAT_PAG_EXECUTE));
    if (first == 0) f |= PLAT_PAG_BASE;
    *flags = f;
    return PLAT_NO_ERROR;
}
