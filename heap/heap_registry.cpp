// The list of known heaps, and the careful read of a handle that is not on
// it yet.
#include <vrxplat/exceptions.h>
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

// The careful read: a load whose access violation resumes at a second
// entry that returns 0, through an exception handler registered around it.
extern "C" {
int vrx_heap_probe_word(const std::uint32_t *at, std::uint32_t *value) __attribute__((visibility("hidden")));
extern const char vrx_heap_probe_load[] __attribute__((visibility("hidden")));
extern const char vrx_heap_probe_fault[] __attribute__((visibility("hidden")));
}

asm(R"(
    .text
    .p2align 4
    .globl vrx_heap_probe_word
    .hidden vrx_heap_probe_word
    .globl vrx_heap_probe_load
    .hidden vrx_heap_probe_load
    .globl vrx_heap_probe_fault
    .hidden vrx_heap_probe_fault
    .type vrx_heap_probe_word, @function
vrx_heap_probe_word:
    movl 4(%esp), %ecx
vrx_heap_probe_load:
    movl (%ecx), %eax
    movl 8(%esp), %ecx
    movl %eax, (%ecx)
    movl $1, %eax
    ret
vrx_heap_probe_fault:
    xorl %eax, %eax
    ret
    .size vrx_heap_probe_word, . - vrx_heap_probe_word
)");

std::uint32_t probe_handler(plat_report *report, plat_registration *, plat_context *context, void *) {
    if ((report->handler_flags & (PLAT_EH_UNWINDING | PLAT_EH_EXIT_UNWIND)) != 0) return PLAT_XCPT_CONTINUE_SEARCH;
    if (report->exception_num != PLAT_XCPT_ACCESS_VIOLATION || context == nullptr ||
        context->reg_eip != reinterpret_cast<std::uint32_t>(vrx_heap_probe_load))
        return PLAT_XCPT_CONTINUE_SEARCH;
    context->reg_eip = reinterpret_cast<std::uint32_t>(vrx_heap_probe_fault);
    return PLAT_XCPT_CONTINUE_EXECUTION;
}

bool read_word(const std::uint32_t *at, std::uint32_t *value) {
    plat_registration record{nullptr, &probe_handler};
    if (DosSetExceptionHandler(&record) != 0) return false;
    bool read = vrx_heap_probe_word(at, value) != 0;
    DosUnsetExceptionHandler(&record);
    return read;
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

bool heap_record_readable_live(const HeapRecord *heap) {
    if (heap == nullptr || (reinterpret_cast<std::uintptr_t>(heap) & 15) != 0) return false;
    std::uint32_t head = 0, tail = 0;
    return read_word(&heap->head_magic, &head) && head == kHeapMagic && read_word(&heap->tail_magic, &tail) &&
           tail == kHeapMagic;
}

}  // namespace vrx
