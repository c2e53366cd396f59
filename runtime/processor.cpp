// Processor detection (runtime/processor.h).
#include "runtime/processor.h"

namespace vrx {

__attribute__((visibility("hidden"))) int sse2_state = -1;

__attribute__((no_sanitize("address", "undefined"))) bool cpu_detect_sse2() {
    int state = __atomic_load_n(&sse2_state, __ATOMIC_RELAXED);
    // Threads that race here compute and store the same value, so relaxed order is enough and no
    // lock is needed.
    if (state < 0) {
        state = 0;
        if (cpu_flags_toggle_id() != 0) {
            std::uint32_t r[4];
            cpu_cpuid(0, r);
            // Leaf 0 gives the highest basic leaf in EAX; leaf 1 is read only if present.
            if (r[0] >= 1) {
                cpu_cpuid(1, r);
                state = (r[3] >> 26) & 1;
            }
        }
        __atomic_store_n(&sse2_state, state, __ATOMIC_RELAXED);
    }
    return state != 0;
}

}  // namespace vrx
