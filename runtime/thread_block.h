// The calling thread's information block, read the way the system's own
// code reads it: from a fixed place in the thread's segment, with no call.
// The platform tells once where the block lies relative to the thread
// pointer (%gs:0); a thread whose block is not set up yet (its first
// platform call is still to come), or a process that has not asked yet,
// takes the platform's call instead.
#ifndef VRX_RUNTIME_THREAD_BLOCK_H
#define VRX_RUNTIME_THREAD_BLOCK_H

#include <cstdint>

#include <vrxplat/vrxplat.h>

namespace vrx {

// 0 until thread_block_setup has run.
extern std::int32_t tib_offset __attribute__((visibility("hidden")));

// Asks the platform where the blocks lie; start-up calls it first.
void thread_block_setup();

// The thread pointer: the first word of the thread's segment names it.
inline char *thread_pointer() {
    char *pointer;
    asm("movl %%gs:0, %0" : "=r"(pointer));
    return pointer;
}

inline plat_tib *current_tib() {
    std::int32_t offset = tib_offset;
    if (offset != 0) {
        auto *tib = reinterpret_cast<plat_tib *>(thread_pointer() + offset);
        if (tib->tib2 != nullptr) return tib;
    }
    return DosPlatCurrentTib();
}

}  // namespace vrx

#endif
