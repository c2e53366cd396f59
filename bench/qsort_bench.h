/* The common body of the qsort benchmarks: 200,000 ints of the shape that
   QSORT_SHAPE names (0 random, 1 sorted, 2 reversed, 3 all equal), sorted
   several times; the same source is built against this library and the
   host's. */
#include <stdlib.h>

#define COUNT 200000
static int values[COUNT];
static volatile long sink;

static int compare(const void *a, const void *b) {
    int x = *(const int *)a, y = *(const int *)b;
    return (x > y) - (x < y);
}

int main(void) {
    unsigned state = 12345, round, i;
    for (round = 0; round < 5; ++round) {
        for (i = 0; i < COUNT; ++i) {
            state = state * 1664525u + 1013904223u;
#if QSORT_SHAPE == 0
            values[i] = (int)(state >> 1);
#elif QSORT_SHAPE == 1
            values[i] = (int)i;
#elif QSORT_SHAPE == 2
            values[i] = COUNT - (int)i;
#else
            values[i] = 42;
#endif
        }
        qsort(values, COUNT, sizeof values[0], compare);
        sink += values[COUNT / 2];
    }
    return 0;
}
