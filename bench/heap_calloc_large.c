/* calloc of large blocks (64 KB to 512 KB), each touched once and freed. */
#include <stdlib.h>

#define STEPS 3000

int main(void) {
    unsigned long r = 99, sum = 0;
    void *keep[4] = {0, 0, 0, 0};
    for (int step = 0; step < STEPS; ++step) {
        r = r * 1103515245u + 12345u;
        unsigned long n = 65536 + (r >> 8) % (448 * 1024);
        unsigned k = (r >> 4) % 4;
        free(keep[k]);
        unsigned char *p = calloc(1, n);
        if (p == 0) return 1;
        sum += p[n / 2] + p[n - 1];
        keep[k] = p;
    }
    for (int i = 0; i < 4; ++i) free(keep[i]);
    return (int)(sum != 0);
}
