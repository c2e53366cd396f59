// DosPlatSerializeThreads: a memory barrier run on every other thread of the
// process, through the system's process-private barrier.
#include <sys/syscall.h>
#include <unistd.h>

#include "internal.h"

namespace vrxplat {
namespace {

constexpr int kBarrierQuery = 0;
constexpr int kBarrierPrivateExpedited = 1 << 3;
constexpr int kBarrierRegisterPrivateExpedited = 1 << 4;

// 0 until the first call decides; then 1 (available) or 2 (not).
int g_barrier_state;

bool barrier_available() {
    int state = __atomic_load_n(&g_barrier_state, __ATOMIC_ACQUIRE);
    if (state == 0) {
        long commands = syscall(SYS_membarrier, kBarrierQuery, 0, 0);
        bool usable = commands >= 0 && (commands & kBarrierPrivateExpedited) != 0 &&
                      syscall(SYS_membarrier, kBarrierRegisterPrivateExpedited, 0, 0) == 0;
        state = usable ? 1 : 2;
        __atomic_store_n(&g_barrier_state, state, __ATOMIC_RELEASE);
    }
    return state == 1;
}

}  // namespace
}  // namespace vrxplat

using namespace vrxplat;

PLAT_EXPORT int DosPlatSerializeThreads(void) {
    if (!barrier_available()) return 1;
    return syscall(SYS_membarrier, kBarrierPrivateExpedited, 0, 0) == 0 ? 0 : 1;
}
