/* THREADS threads (four unless the includer says) allocating and freeing
   16 to 512 bytes at once on the default heap. */
#include <stdlib.h>
#ifdef VRX_BENCH_HOST
#include <pthread.h>
#else
#include <vrx_sys.h>
#endif

#ifndef THREADS
#define THREADS 4
#endif
#define SLOTS 500
#define STEPS 400000

static void work(unsigned long seed) {
    /* The slots live on the thread's own stack, so each block is freed by the thread that
       allocated it. They start null because the first free of a slot comes before any malloc into
       it. */
    void *slot[SLOTS] = {0};
    unsigned long r = seed;
    for (long step = 0; step < STEPS; ++step) {
        r = r * 1103515245u + 12345u;
        unsigned k = (r >> 8) % SLOTS;
        free(slot[k]);
        /* The remainder is 0 to 496, which gives sizes of 16 to 512 bytes. */
        slot[k] = malloc(16 + (r >> 20) % 497);
        *(volatile char *)slot[k] = 1;
    }
    for (int i = 0; i < SLOTS; ++i) free(slot[i]);
}

#ifdef VRX_BENCH_HOST
static void *start(void *arg) {
    work((unsigned long)arg);
    return 0;
}
int main(void) {
    pthread_t t[THREADS];
    /* The seed travels by value inside the pointer; i + 1 gives each thread a different sequence. */
    for (unsigned long i = 0; i < THREADS; ++i) pthread_create(&t[i], 0, start, (void *)(i + 1));
    /* Returning from main would end the process with threads still running. */
    for (int i = 0; i < THREADS; ++i) pthread_join(t[i], 0);
    return 0;
}
#else
static void start(unsigned long arg) { work(arg); }
int main(void) {
    unsigned long tid[THREADS], copy;
    for (unsigned long i = 0; i < THREADS; ++i)
        if (_SysCreateThread(&tid[i], start, i + 1, 65536, 0, &copy) != 0) return 1;
    for (int i = 0; i < THREADS; ++i) _SysWaitThread(tid[i]);
    return 0;
}
#endif
