/* The steady state of heap_steady with tiny blocks, 1 to 8 bytes, and the
   runtime heap's pools on with 4-byte alignment: half the cells have room
   for nothing but their free-list link.  (The host C library runs it
   unchanged.) */
#include <stdlib.h>
#ifndef VRX_BENCH_HOST
#include <malloc.h>
#endif

#define SLOTS 1000
#define STEPS 2000000

static void *slot[SLOTS];

int main(void) {
#ifndef VRX_BENCH_HOST
    if (_upool(_reg_heap, 1, 256, 0, _POOL_ALIGN4) != 0) return 1;
#endif
    unsigned long r = 12345;
    for (int i = 0; i < SLOTS; ++i) slot[i] = malloc(1 + i % 8);
    for (long step = 0; step < STEPS; ++step) {
        r = r * 1103515245u + 12345u;
        unsigned k = (r >> 8) % SLOTS;
        free(slot[k]);
        slot[k] = malloc(1 + (r >> 20) % 8);
        *(volatile char *)slot[k] = 1;
    }
    for (int i = 0; i < SLOTS; ++i) free(slot[i]);
    return 0;
}
