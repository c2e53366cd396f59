/* A SIGINT handler that checks the heap while the interrupted thread is
   registering a heap (_uopen, over and over): the list of known heaps must
   be nothing the handler can wait on.  A second thread sends one SIGINT at
   a time to the process and waits for the handler before the next; a
   watchdog ends the process with code 1 if the handler hangs. */
#include <malloc.h>
#include <signal.h>
#include <stdlib.h>
#include <vrx_sys.h>
#include "program_test.h"

#define SIGNALS 60

static unsigned char area[8192] __attribute__((aligned(16)));
static volatile int handled;
static volatile int sent_all;
static volatile int checks_sound = 1;

static void on_int(int sig, int code, void *context) {
    (void)sig;
    (void)code;
    (void)context;
    if (_heapchk() != _HEAPOK) checks_sound = 0;
    signal(SIGINT, (_SigFunc)on_int);
    ++handled;
}

static void sender(unsigned long parameter) {
    (void)parameter;
    for (int i = 0; i < SIGNALS; ++i) {
        int before = handled;
        send_interrupt();
        while (handled == before) _SysSleep(1);
    }
    sent_all = 1;
}

int main(void) {
    Heap_t h = _ucreate(area, sizeof area, _BLOCK_CLEAN, _HEAP_REGULAR, 0, 0);
    if (h == 0) {
        say("no heap\n");
        return 1;
    }
    signal(SIGINT, (_SigFunc)on_int);
    unsigned long tid = 0, copy = 0;
    start_watchdog(20);
    if (_SysCreateThread(&tid, sender, 0, 65536, 0, &copy) != 0) {
        say("thread not created\n");
        return 1;
    }
    long opened = 0;
    while (!sent_all) {
        if (_uopen(h) == 0) ++opened;
    }
    _SysWaitThread(tid);
    say(handled == SIGNALS ? "every signal handled\n" : "signals lost\n");
    say(checks_sound ? "every check in the handler found the heap sound\n" : "a check failed\n");
    say(opened > 0 ? "_uopen went on between the signals\n" : "_uopen never succeeded\n");
    return 0;
}
