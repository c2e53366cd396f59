/* Threads started with _beginthread keep errno, the strtok position and the
   rand sequence to themselves: four threads work through the same steps at
   once, yielding between them, and each gets what it would get alone.
   Thread identifiers are small, 1 for the first thread. */
#include <errno.h>
#include <process.h>
#include <stdlib.h>
#include <string.h>
#include <vrx_sys.h>
#include "program_test.h"

/* The main thread records the rand sequence for seed 7 before it starts the workers, which then
   only read it. Each worker repeats the same steps for 20 rounds and sets a bit in its own entry
   of wrong: 1 for rand, 2 for strtok, 4 for errno. The main thread reads wrong and ids once
   finished reaches THREADS, then checks its own errno and strtok position. */
#define THREADS 4
#define STEPS 200

static int expected_rand[STEPS];
static volatile int finished;
static volatile int wrong[THREADS];
static volatile unsigned long ids[THREADS];

static void worker(void *argument) {
    int me = (int)(long)argument;
    char text[64];
    static const char source[] = "alpha,beta;gamma,,delta";
    static const char *const words[] = {"alpha", "beta", "gamma", "delta"};
    ids[me] = *_threadid;
    for (int round = 0; round < 20; ++round) {
        /* The values 100 to 103 differ between workers and from the main thread's 5, so a shared
           errno would show. */
        errno = 100 + me;
        srand(7);
        for (int i = 0; i < STEPS; ++i) {
            if (rand() != expected_rand[i]) wrong[me] |= 1;
            if (i % 50 == 0) _SysSleep(0);
        }
        /* strtok writes terminators into the text, so each round needs a fresh copy. */
        memcpy(text, source, sizeof source);
        int n = 0;
        for (char *w = strtok(text, ",;"); w != 0; w = strtok(0, ",;")) {
            /* The test of n comes first and keeps words[n] inside its four entries; the empty
               field in ",," yields no word. */
            if (n >= 4 || strcmp(w, words[n]) != 0) wrong[me] |= 2;
            ++n;
            _SysSleep(0);
        }
        if (n != 4) wrong[me] |= 2;
        if (errno != 100 + me) wrong[me] |= 4;
    }
    /* Counted last, after the writes to wrong and ids, so the main thread sees them complete. */
    __atomic_add_fetch(&finished, 1, __ATOMIC_SEQ_CST);
}

int main(void) {
    srand(7);
    for (int i = 0; i < STEPS; ++i) expected_rand[i] = rand();
    srand(99);
    errno = 5;
    char mine[] = "one two three";
    /* This scan stays open while the workers run theirs; strtok(0) resumes it afterwards and must
       give "two". */
    char *first = strtok(mine, " ");
    for (long t = 0; t < THREADS; ++t)
        if (_beginthread(worker, 0, 0, (void *)t) == -1) {
            say("thread not started\n");
            return 1;
        }
    while (__atomic_load_n(&finished, __ATOMIC_SEQ_CST) < THREADS) _SysSleep(1);
    for (int t = 0; t < THREADS; ++t) {
        if (wrong[t] & 1) say("a thread's rand sequence was disturbed\n");
        if (wrong[t] & 2) say("a thread's strtok position was disturbed\n");
        if (wrong[t] & 4) say("a thread's errno was disturbed\n");
    }
    say("threads finished\n");
    char *second = strtok(0, " ");
    say(first != 0 && strcmp(first, "one") == 0 && second != 0 && strcmp(second, "two") == 0
            ? "the first thread's strtok position is its own\n"
            : "the first thread's strtok position moved\n");
    say(errno == 5 ? "the first thread's errno is its own\n" : "the first thread's errno changed\n");
    int distinct = 1;
    for (int a = 0; a < THREADS; ++a) {
        if (ids[a] < 2 || ids[a] > 64) distinct = 0;
        for (int b = 0; b < a; ++b)
            if (ids[a] == ids[b]) distinct = 0;
    }
    say(*_threadid == 1 ? "the first thread is thread 1\n" : "the first thread is not thread 1\n");
    say(distinct ? "the others have small identifiers of their own\n" : "thread identifiers wrong\n");
    return 0;
}
