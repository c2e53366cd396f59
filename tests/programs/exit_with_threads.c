/* main returns while six other threads allocate and free on the runtime
   heap and a seventh walks it over and over (holding the heap's locks most
   of the time, so that the end of the process finds them held by a thread
   it has stopped): the process ends with the code main returned, every
   time.  The program runs itself 20 times in a row, each child with a
   code of its own. */
#include <malloc.h>
#include <stdlib.h>
#include <vrx_sys.h>
#include "program_test.h"

#define RUNS 20
#define WORKERS 6

static volatile int started;

static void work(unsigned long seed) {
    void *slot[32] = {0};
    unsigned long r = seed;
    __atomic_add_fetch(&started, 1, __ATOMIC_SEQ_CST);
    for (;;) {
        r = r * 1103515245u + 12345u;
        unsigned k = (r >> 8) % 32;
        free(slot[k]);
        slot[k] = malloc(8 + (r >> 16) % 2000);
        if (slot[k] != 0) *(volatile char *)slot[k] = (char)r;
        if ((r & 0xFF) == 0) getenv("PATH");
    }
}

/* A walk that keeps the heap's locks most of the time: each entry takes a
   while. */
static int slow_entry(const void *entry, size_t length, int kind, int status, const char *file, size_t line) {
    (void)entry; (void)length; (void)kind; (void)status; (void)file; (void)line;
    for (volatile int i = 0; i < 2000; i = i + 1) {
    }
    return 0;
}

static void walker(unsigned long unused) {
    (void)unused;
    __atomic_add_fetch(&started, 1, __ATOMIC_SEQ_CST);
    for (;;) _heap_walk(slow_entry);
}

/* Should the end hang, the child still ends, with a code no run asks for:
   the system call itself, since the library may be what hangs. */
static void stop_after_a_while(unsigned long seconds) {
    _SysSleep(seconds * 1000);
    __asm__ volatile("int $0x80" : : "a"(252), "b"(77));
}

static int child(int code) {
    unsigned long tid, copy;
    _SysCreateThread(&tid, stop_after_a_while, 10, 65536, 0, &copy);
    void *kept = malloc(100);
    for (unsigned long i = 0; i < WORKERS; ++i) _SysCreateThread(&tid, work, code * 100 + i, 65536, 0, &copy);
    _SysCreateThread(&tid, walker, 0, 65536, 0, &copy);
    while (__atomic_load_n(&started, __ATOMIC_SEQ_CST) < WORKERS + 1) _SysSleep(1);
    _SysSleep(5);
    (void)kept;
    return code;
}

int main(int argc, char **argv) {
    if (argc > 1) return child(atoi(argv[1]));
    int good = 0;
    for (int run = 0; run < RUNS; ++run) {
        int code = 3 + run * 11;
        char digits[4] = {(char)('0' + code / 100), (char)('0' + code / 10 % 10), (char)('0' + code % 10), '\0'};
        long got = run_self(argv[0], digits, 0);
        if (got < 0) {
            say("child not started\n");
            return 1;
        }
        if (got != code) {
            say("run ");
            say_unsigned((unsigned long)run);
            say(" ended with ");
            say_unsigned((unsigned long)got);
            say(" instead of ");
            say_unsigned((unsigned long)code);
            say("\n");
            break;
        }
        ++good;
    }
    say_unsigned((unsigned long)good);
    say(" runs ended with their own codes\n");
    return 0;
}
