/* The steady state of heap_steady with tiny blocks, 1 to 8 bytes, and the
   runtime heap's pools on with 4-byte alignment: half the cells have room
   for nothing but their free-list link.  (The host C library runs it
   unchanged.) */
#ifndef VRX_BENCH_HOST
#include <malloc.h>
#endif

#define STEADY_BASE 1
#define STEADY_SPAN 8
#include "heap_steady.h"

int main(void) {
#ifndef VRX_BENCH_HOST
    if (_upool(_reg_heap, 1, 256, 0, _POOL_ALIGN4) != 0) return 1;
#endif
    return run_steady_state();
}
