// The list of known heaps.
#include <vrxplat/vrxplat.h>

#include "heap/heap_internal.h"

namespace vrx {

namespace {

constexpr std::uint32_t kFirstChunkSlots = 64;
constexpr std::uint32_t kGrownChunkBytes = 65536;

HeapRecord *g_first_slots[kFirstChunkSlots];

// Fills an empty slot of the chunk, or claims a new one; false when the
// chunk is full.
bool fill_slot(HeapRegistryChunk *chunk, HeapRecord *heap) {
    std::uint32_t n = __atomic_load_n(&chunk->used, __ATOMIC_ACQUIRE);
    for (std::uint32_t i = 0; i < n; ++i) {
        HeapRecord *empty = nullptr;
        if (__atomic_compare_exchange_n(&chunk->slots[i], &empty, heap, false, __ATOMIC_RELEASE, __ATOMIC_RELAXED))
            return true;
    }
    for (;;) {
        if (n >= chunk->capacity) return false;
        if (!__atomic_compare_exchange_n(&chunk->used, &n, n + 1, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
            continue;
        // The claimed slot may have been filled by a thread that saw the new
        // count first; then look again.
        HeapRecord *empty = nullptr;
        if (__atomic_compare_exchange_n(&chunk->slots[n], &empty, heap, false, __ATOMIC_RELEASE, __ATOMIC_RELAXED))
            return true;
        n = __atomic_load_n(&chunk->used, __ATOMIC_ACQUIRE);
    }
}

// Links a new chunk after `last`; false when there is no memory for one.
bool grow_after(HeapRegistryChunk *last) {
    void *memory = nullptr;
    if (DosAllocMem(&memory, kGrownChunkBytes, PLAT_PAG_COMMIT | PLAT_PAG_READ | PLAT_PAG_WRITE) != 0) return false;
    auto *chunk = static_cast<HeapRegistryChunk *>(memory);
    chunk->next = nullptr;
    chunk->slots = reinterpret_cast<HeapRecord **>(chunk + 1);
    chunk->capacity = (kGrownChunkBytes - sizeof(HeapRegistryChunk)) / sizeof(HeapRecord *);
    chunk->used = 0;
    HeapRegistryChunk *none = nullptr;
    // Another thread may have grown the list meanwhile: its chunk serves.
    if (!__atomic_compare_exchange_n(&last->next, &none, chunk, false, __ATOMIC_RELEASE, __ATOMIC_RELAXED))
        DosFreeMem(memory);
    return true;
}

}  // namespace

HeapRegistryChunk heap_registry = {nullptr, g_first_slots, kFirstChunkSlots, 0};

bool heap_register(HeapRecord *heap) {
    if (heap_is_listed(heap)) return true;
    for (;;) {
        HeapRegistryChunk *last = &heap_registry;
        for (HeapRegistryChunk *chunk = &heap_registry; chunk != nullptr;
             chunk = __atomic_load_n(&chunk->next, __ATOMIC_ACQUIRE)) {
            if (fill_slot(chunk, heap)) return true;
            last = chunk;
        }
        if (!grow_after(last)) return false;
    }
}

void heap_unregister(HeapRecord *heap) {
    for (HeapRegistryChunk *chunk = &heap_registry; chunk != nullptr;
         chunk = __atomic_load_n(&chunk->next, __ATOMIC_ACQUIRE)) {
        std::uint32_t n = __atomic_load_n(&chunk->used, __ATOMIC_ACQUIRE);
        for (std::uint32_t i = 0; i < n; ++i) {
            HeapRecord *listed = heap;
            __atomic_compare_exchange_n(&chunk->slots[i], &listed, nullptr, false, __ATOMIC_RELEASE, __ATOMIC_RELAXED);
        }
    }
}

void heap_registry_release() {
    HeapRegistryChunk *chunk = __atomic_exchange_n(&heap_registry.next, nullptr, __ATOMIC_ACQ_REL);
    while (chunk != nullptr) {
        HeapRegistryChunk *next = chunk->next;
        DosFreeMem(chunk);
        chunk = next;
    }
}

}  // namespace vrx
