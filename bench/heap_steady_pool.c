/* The steady-state workload of heap_steady with the runtime heap's pools on
   for 16 to 256 bytes (the host C library runs it unchanged). */
#ifndef VRX_BENCH_HOST
#include <malloc.h>
#endif

#include "heap_steady.h"

int main(void) {
#ifndef VRX_BENCH_HOST
    if (_upool(_reg_heap, 16, 256, 0, 0) != 0) return 1;
#endif
    return run_steady_state();
}
