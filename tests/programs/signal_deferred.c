/* A SIGINT sent to the process while the first thread is inside a library
   function that holds a library lock (_eh_add, waiting for the console lock
   that a second thread holds) reaches the program's handler only after that
   function has released its lock and returned its result.  The signal is
   sent by the second thread with the kill system call, to the process. */
#include <signal.h>
#include <vrx_runtime.h>
#include <vrx_sys.h>
#include "program_test.h"

static volatile int released;      /* the second thread let go of the lock */
static volatile int handler_calls;
static volatile int lock_free_in_handler;
static volatile int released_before_handler;
static volatile int code_in_handler = -1;
static volatile int lock_taken;

static void on_int(int sig, int code, void *context) {
    (void)sig;
    (void)context;
    ++handler_calls;
    code_in_handler = code;
    released_before_handler = released;
    /* The lock is free: _eh_add released it before the signal came through. */
    if (_SemRequest(&_PGLOBAL_PTR->console_lock, 0) == 0) {
        lock_free_in_handler = 1;
        _SemRelease(&_PGLOBAL_PTR->console_lock);
    }
}

static unsigned long noop_handler(void *r, void *g, void *c, void *d) {
    (void)r; (void)g; (void)c; (void)d;
    return 0;
}

static void holder(unsigned long parameter) {
    (void)parameter;
    _SemRequest(&_PGLOBAL_PTR->console_lock, -1);
    lock_taken = 1;
    _SysSleep(100);       /* the first thread is now waiting inside _eh_add */
    send_interrupt();
    _SysSleep(200);       /* the signal has arrived and was deferred */
    released = 1;
    _SemRelease(&_PGLOBAL_PTR->console_lock);
}

int main(void) {
    signal(SIGINT, (_SigFunc)on_int);
    unsigned long tid = 0, copy = 0;
    if (_SysCreateThread(&tid, holder, 0, 65536, 0, &copy) != 0) {
        say("thread not created\n");
        return 1;
    }
    while (!lock_taken) _SysSleep(1);
    int result = _eh_add(noop_handler);
    say(result == 0 ? "_eh_add returned 0\n" : "_eh_add failed\n");
    say(handler_calls == 1 ? "handler ran once, before the caller resumed\n" : "handler did not run once\n");
    say(released_before_handler ? "handler ran after the lock was released\n" : "handler ran while the lock was held\n");
    say(lock_free_in_handler ? "lock free inside the handler\n" : "lock busy inside the handler\n");
    say(code_in_handler == 0 ? "code 0\n" : "wrong code\n");
    say(_eh_del(noop_handler) == 0 ? "handler removed\n" : "handler not found\n");
    say(signal(SIGINT, SIG_DFL) == SIG_DFL ? "action reset to the default\n" : "action still set\n");
    _SysWaitThread(tid);
    return 0;
}
