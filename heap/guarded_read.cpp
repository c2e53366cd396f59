// Reads of memory that may not be readable: a handle that is not on the
// list of known heaps yet, a word that may name a tile, the list links of a
// header that may be stale.
#include <vrxplat/exceptions.h>

#include "heap/heap_internal.h"

namespace vrx {

namespace {

// The careful read: a load whose access violation resumes at a second
// entry that returns 0, through an exception handler registered around it.
extern "C" {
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

}  // namespace

std::uint32_t heap_probe_handler(plat_report *report, plat_registration *, plat_context *context, void *) {
    if ((report->handler_flags & (PLAT_EH_UNWINDING | PLAT_EH_EXIT_UNWIND)) != 0) return PLAT_XCPT_CONTINUE_SEARCH;
    if (report->exception_num != PLAT_XCPT_ACCESS_VIOLATION || context == nullptr ||
        context->reg_eip != reinterpret_cast<std::uint32_t>(vrx_heap_probe_load))
        return PLAT_XCPT_CONTINUE_SEARCH;
    context->reg_eip = reinterpret_cast<std::uint32_t>(vrx_heap_probe_fault);
    return PLAT_XCPT_CONTINUE_EXECUTION;
}

bool heap_read_guarded(const std::uint32_t *at, std::uint32_t *value) { return GuardedReads().read(at, value); }

bool heap_record_readable_live(const HeapRecord *heap) {
    if (heap == nullptr || (reinterpret_cast<std::uintptr_t>(heap) & 15) != 0) return false;
    std::uint32_t head = 0, tail = 0;
    GuardedReads guarded;
    return guarded.read(&heap->head_magic, &head) && head == kHeapMagic && guarded.read(&heap->tail_magic, &tail) &&
           tail == kHeapMagic;
}

}  // namespace vrx
