/* A thread's runtime record and what hangs on it go when it ends, through
   _endthread or by returning from its start routine: a thousand threads
   that each leave state behind (errno, the strtok position, a rand seed)
   leave the runtime heap as they found it. */
#include <errno.h>
#include <malloc.h>
#include <process.h>
#include <stdlib.h>
#include <string.h>
#include <vrx_sys.h>
#include "program_test.h"

static volatile int ended;

static void leave_state(void *argument) {
    static char text[] = "a b";
    errno = 13;
    srand(3);
    rand();
    strtok(text, " ");
    __atomic_add_fetch(&ended, 1, __ATOMIC_SEQ_CST);
    if (argument != 0) _endthread();
}

static unsigned long used(void) {
    _HEAPSTATS stats;
    if (_ustats(_reg_heap, &stats) != 0) return 0;
    return stats._used;
}

int main(void) {
    errno = 0;  /* the first thread's own record exists before counting */
    unsigned long before = used();
    for (int i = 0; i < 1000; ++i) {
        unsigned long id = 0;
        if (_beginthreadex(leave_state, 0, 0, (void *)(long)(i & 1), 0, &id) == -1 || id == 0) {
            say("thread not started\n");
            return 1;
        }
        while (__atomic_load_n(&ended, __ATOMIC_SEQ_CST) < i - 16) _SysSleep(0);
    }
    while (__atomic_load_n(&ended, __ATOMIC_SEQ_CST) < 1000) _SysSleep(1);
    _SysSleep(50); /* the last ones finish ending */
    unsigned long after = used();
    say(after == before ? "the runtime heap is as it was\n" : "threads left memory behind\n");
    return 0;
}
