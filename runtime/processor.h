// Processor detection: whether the processor has CPUID, its leaves, and
// SSE2 (which chooses the 16-byte forms of the string functions).
//
// cpu_detect_sse2 also serves the resolvers of the string functions'
// indirect forms (string/string_forms.h), which the dynamic loader runs
// while it relocates the library: it is hidden (a direct call, no PLT slot)
// and, like everything here, not instrumented.
#ifndef VRX_RUNTIME_PROCESSOR_H
#define VRX_RUNTIME_PROCESSOR_H

#include <cstdint>

namespace vrx {

#define VRX_UNINSTRUMENTED __attribute__((no_sanitize("address", "undefined")))

// Non-zero when the ID flag of EFLAGS can be toggled, that is when the
// processor has the CPUID instruction.
VRX_UNINSTRUMENTED inline std::uint32_t cpu_flags_toggle_id() {
    std::uint32_t before, after;
    asm volatile(
        "pushfl\n\t"
        "pushfl\n\t"
        "popl %0\n\t"
        "movl %0, %1\n\t"
        "xorl $0x200000, %0\n\t"
        "pushl %0\n\t"
        "popfl\n\t"
        "pushfl\n\t"
        "popl %0\n\t"
        "popfl"
        : "=&r"(after), "=&r"(before)
        :
        : "cc");
    return (before ^ after) & 0x200000u;
}

// CPUID leaf `leaf`: EAX, EBX, ECX, EDX into out[0..3].
VRX_UNINSTRUMENTED inline void cpu_cpuid(std::uint32_t leaf, std::uint32_t out[4]) {
    asm volatile("cpuid" : "=a"(out[0]), "=b"(out[1]), "=c"(out[2]), "=d"(out[3]) : "a"(leaf), "c"(0));
}

#undef VRX_UNINSTRUMENTED

// SSE2 present (CPUID leaf 1, EDX bit 26); found on the first call and kept
// in sse2_state (-1 until then).
extern int sse2_state __attribute__((visibility("hidden")));
__attribute__((visibility("hidden"))) bool cpu_detect_sse2();
inline bool cpu_has_sse2() {
    int state = __atomic_load_n(&sse2_state, __ATOMIC_RELAXED);
    return state >= 0 ? state != 0 : cpu_detect_sse2();
}

}  // namespace vrx

#endif
