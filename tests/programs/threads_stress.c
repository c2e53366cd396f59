/* 64 threads each start and end threads for a while, nobody waiting for
   any of them, some ending through _endthread and some by returning: every
   start succeeds, identifiers stay small, and the runtime heap is left as
   it was found. */
#include <errno.h>
#include <malloc.h>
#include <process.h>
#include <stdlib.h>
#include <vrx_sys.h>
#include "program_test.h"

#define PARENTS 64
#define CHILDREN 40

static volatile int children_done, parents_done, failures;
static volatile unsigned long highest_id;

static void note_id(void) {
    unsigned long id = *_threadid;
    unsigned long seen = highest_id;
    while (id > seen && !__atomic_compare_exchange_n(&highest_id, &seen, id, 0, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST)) {
    }
}

static void child(void *argument) {
    errno = 1; /* the thread's own record, to be freed */
    srand((unsigned)(long)argument);
    note_id();
    __atomic_add_fetch(&children_done, 1, __ATOMIC_SEQ_CST);
    if ((long)argument & 1) _endthread();
}

static void parent(void *unused) {
    (void)unused;
    note_id();
    for (long i = 0; i < CHILDREN; ++i) {
        if (_beginthread(child, 0, 0, (void *)i) == -1) __atomic_add_fetch(&failures, 1, __ATOMIC_SEQ_CST);
        if (i % 8 == 0) _SysSleep(0);
    }
    __atomic_add_fetch(&parents_done, 1, __ATOMIC_SEQ_CST);
}

static unsigned long used(void) {
    _HEAPSTATS stats;
    return _ustats(_reg_heap, &stats) == 0 ? stats._used : 0;
}

int main(void) {
    errno = 0;
    unsigned long before = used();
    for (int i = 0; i < PARENTS; ++i)
        if (_beginthread(parent, 0, 0, 0) == -1) {
            say("parent not started\n");
            return 1;
        }
    while (__atomic_load_n(&parents_done, __ATOMIC_SEQ_CST) < PARENTS ||
           __atomic_load_n(&children_done, __ATOMIC_SEQ_CST) + failures < PARENTS * CHILDREN)
        _SysSleep(1);
    _SysSleep(100); /* the last ones finish ending */
    say(failures == 0 ? "every thread started\n" : "some threads did not start\n");
    say(used() == before ? "the runtime heap is as it was\n" : "threads left memory behind\n");
    say(highest_id < 1000 ? "identifiers stayed small\n" : "identifiers grew\n");
    return 0;
}
