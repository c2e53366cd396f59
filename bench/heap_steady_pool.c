/* The steady-state workload of heap_steady with the runtime heap's pools on
   for 16 to 256 bytes (the host C library runs it unchanged). */
#include <stdlib.h>
#ifndef VRX_BENCH_HOST
#include <malloc.h>
#endif

#define SLOTS 1000
#define STEPS 2000000

static void *slot[SLOTS];

int main(void) {
#ifndef VRX_BENCH_HOST
    if (_upool(_reg_heap, 16, 256, 0, 0) != 0) return 1;
#endif
    unsigned long r = 12345;
    for (int i = 0; i < SLOTS; ++i) slot[i] = malloc(16 + i % 241);
    for (long step = 0; step < STEPS; ++step) {
        r = r * 1103515245u + 12345u;
        unsigned k = (r >> 8) % SLOTS;
        free(slot[k]);
        slot[k] = malloc(16 + (r >> 20) % 241);
        *(volatile char *)slot[k] = 1;
    }
    for (int i = 0; i < SLOTS; ++i) free(slot[i]);
    return 0;
}
