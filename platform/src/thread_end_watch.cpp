// The end of a thread, told to one routine of the library: a thread arms
// the call for itself with a word of its own, and the routine runs on that
// thread when it ends.  A thread DosCreateThread started is called back in
// its base frame before it counts as finished (so a waiter that returns
// from DosWaitThread finds the routine done); any other thread from the
// destructor of a host thread key.  Threads stopped by the end of the
// process are not called back.
#include <pthread.h>

#include "internal.h"

namespace vrxplat {

namespace {

void (*g_end_routine)(void *);
pthread_key_t g_end_key;
pthread_once_t g_end_once = PTHREAD_ONCE_INIT;
bool g_end_key_made;

void end_key_destructor(void *arg) {
    void (*routine)(void *) = __atomic_load_n(&g_end_routine, __ATOMIC_ACQUIRE);
    if (routine != nullptr && arg != nullptr) routine(arg);
}

void make_end_key() { g_end_key_made = pthread_key_create(&g_end_key, end_key_destructor) == 0; }

}  // namespace

void run_thread_end_watch() {
    if (!__atomic_load_n(&g_end_key_made, __ATOMIC_ACQUIRE)) return;
    void *arg = pthread_getspecific(g_end_key);
    if (arg == nullptr) return;
    pthread_setspecific(g_end_key, nullptr);
    end_key_destructor(arg);
}

}  // namespace vrxplat

using namespace vrxplat;

PLAT_EXPORT int DosPlatWatchThreadEnd(void (*routine)(void *), void *arg) {
    pthread_once(&g_end_once, make_end_key);
    if (!g_end_key_made) return 1;
    void (*expected)(void *) = nullptr;
    if (!__atomic_compare_exchange_n(&g_end_routine, &expected, routine, false, __ATOMIC_ACQ_REL,
                                     __ATOMIC_ACQUIRE) &&
        expected != routine)
        return 1;
    return pthread_setspecific(g_end_key, arg) == 0 ? 0 : 1;
}
