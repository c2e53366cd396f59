/* errno and _doserrno belong to the thread: a thread started straight
   through the system layer (not by the library) gets its own, starting at 0,
   and what it stores is not seen by the first thread. */
#include <errno.h>
#include <vrx_runtime.h>
#include "program_test.h"

static volatile int seen_errno = -1;
static volatile unsigned long seen_doserrno = 1;
static volatile unsigned long seen_seed = 0;
static volatile int after_errno = -1;

static void worker(unsigned long parameter) {
    seen_errno = errno;
    seen_doserrno = _doserrno;
    _ThreadData *td = _CrtGetLocalData();
    seen_seed = td->random_seed;
    errno = (int)parameter;
    _doserrno = 4242;
    after_errno = errno;
}

int main(void) {
    errno = 13;
    _doserrno = 110;
    unsigned long tid = 0, copy = 0;
    if (_SysCreateThread(&tid, worker, 36, 65536, 0, &copy) != 0 || copy != tid) {
        say("thread not created\n");
        return 1;
    }
    if (_SysWaitThread(tid) != 0) say("wait failed\n");
    say(seen_errno == 0 && seen_doserrno == 0 ? "new thread starts with errno 0\n" : "new thread saw errno\n");
    say(seen_seed == 1 ? "new thread seed 1\n" : "new thread seed wrong\n");
    say(after_errno == 36 ? "new thread keeps its errno\n" : "new thread lost its errno\n");
    say(errno == 13 && _doserrno == 110 ? "first thread keeps its errno\n" : "first thread errno changed\n");
    say(&errno == &_CrtGetLocalData()->errno_value ? "errno lives in the thread record\n" : "errno elsewhere\n");
    return 0;
}
