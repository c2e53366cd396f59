/* A mixed workload: sizes from 8 bytes to 16 KB, a third of the steps
   growing or shrinking a live block with realloc. */
#include <stdlib.h>

#define SLOTS 2000
#define STEPS 600000

static void *slot[SLOTS];

static unsigned long pick(unsigned long r) {
    unsigned kind = (r >> 4) % 16;
    if (kind < 10) return 8 + (r >> 12) % 120;
    if (kind < 15) return 128 + (r >> 12) % 1900;
    return 2048 + (r >> 12) % 14336;
}

int main(void) {
    unsigned long r = 777;
    for (long step = 0; step < STEPS; ++step) {
        r = r * 1103515245u + 12345u;
        unsigned k = (r >> 8) % SLOTS;
        if (slot[k] != 0 && (r >> 28) % 3 == 0) {
            void *p = realloc(slot[k], pick(r * 31));
            if (p == 0) return 1;
            slot[k] = p;
        } else {
            free(slot[k]);
            slot[k] = malloc(pick(r));
        }
        *(volatile char *)slot[k] = 1;
    }
    for (int i = 0; i < SLOTS; ++i) free(slot[i]);
    return 0;
}
