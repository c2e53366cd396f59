/* The steady-state workload of the heap benchmarks: 1,000 live blocks of
   16 to 256 bytes (STEADY_BASE and STEADY_SPAN sizes from there, unless the
   program sets them), each step freeing one at random and allocating
   another. */
#ifndef VRX_BENCH_HEAP_STEADY_H
#define VRX_BENCH_HEAP_STEADY_H

#include <stdlib.h>

#define SLOTS 1000
#define STEPS 2000000
#ifndef STEADY_BASE
#define STEADY_BASE 16
#define STEADY_SPAN 241
#endif

static void *slot[SLOTS];

static int run_steady_state(void) {
    unsigned long r = 12345;
    for (int i = 0; i < SLOTS; ++i) slot[i] = malloc(STEADY_BASE + i % STEADY_SPAN);
    for (long step = 0; step < STEPS; ++step) {
        r = r * 1103515245u + 12345u;
        unsigned k = (r >> 8) % SLOTS;
        free(slot[k]);
        slot[k] = malloc(STEADY_BASE + (r >> 20) % STEADY_SPAN);
        *(volatile char *)slot[k] = 1;
    }
    for (int i = 0; i < SLOTS; ++i) free(slot[i]);
    return 0;
}

#endif
