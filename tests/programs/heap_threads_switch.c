/* The heap is used while the program has one thread, then by four threads
   at once, the first one among them: the runtime heap must come out of it
   sound, with every block where its thread left it.  Locks change how they
   work when the second thread starts, and a lock still in its one-thread
   form by then would let two threads into the heap together. */
#include <malloc.h>
#include <stdlib.h>
#include <vrx_sys.h>
#include "program_test.h"

#define THREADS 4
#define SLOTS 64
#define STEPS 60000

static volatile int failures;

static void work(unsigned long seed) {
    unsigned char *slot[SLOTS] = {0};
    unsigned char mark[SLOTS] = {0};
    unsigned long r = seed;
    for (long step = 0; step < STEPS; ++step) {
        r = r * 1103515245u + 12345u;
        unsigned k = (r >> 8) % SLOTS;
        if (slot[k] != 0) {
            if (slot[k][0] != mark[k] || slot[k][15] != mark[k]) failures = 1;
            free(slot[k]);
        }
        slot[k] = malloc(16 + (r >> 20) % 300);
        if (slot[k] == 0) {
            failures = 1;
            continue;
        }
        mark[k] = (unsigned char)(seed * 31 + step);
        slot[k][0] = slot[k][15] = mark[k];
    }
    for (int i = 0; i < SLOTS; ++i) free(slot[i]);
}

static void thread_start(unsigned long seed) { work(seed); }

int main(void) {
    /* One thread: the locks are in their one-thread form. */
    void *early[100];
    for (int i = 0; i < 100; ++i) early[i] = malloc(24 + i);
    for (int i = 0; i < 100; i += 2) free(early[i]);
    say(_heapchk() == 0 ? "sound with one thread\n" : "damaged with one thread\n");

    for (int round = 0; round < 2; ++round) {
        if (round == 1 && _upool(_reg_heap, 16, 256, 0, 0) != 0) say("pools not set up\n");
        unsigned long tid[THREADS], copy;
        for (unsigned long i = 0; i < THREADS; ++i)
            if (_SysCreateThread(&tid[i], thread_start, round * 10 + i + 1, 65536, 0, &copy) != 0) {
                say("thread not created\n");
                return 1;
            }
        work(round * 10 + 99);
        for (int i = 0; i < THREADS; ++i) _SysWaitThread(tid[i]);
    }
    for (int i = 1; i < 100; i += 2) free(early[i]);
    say(failures == 0 ? "every block kept its contents\n" : "a block was damaged or lost\n");
    say(_heapchk() == 0 ? "sound after the threads\n" : "damaged after the threads\n");
    return 0;
}
