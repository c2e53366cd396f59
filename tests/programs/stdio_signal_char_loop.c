/* Console interrupts arrive while the program writes one stream byte by
   byte, and the handler writes to the same stream: a signal that comes while
   fputc holds the stream's lock waits until the lock is let go, so the
   handler's byte goes between two of the loop's bytes and none is lost.
   (The handler's fputc would wait for ever for a lock its own thread holds
   otherwise.)  The process keeps one thread throughout: the signals come
   from a second process, forked with the system call itself, which sends
   one interrupt after each the handler has acknowledged and, should the
   program hang, ends it. */
#include <signal.h>
#include <stdio.h>
#include "program_test.h"

#define SIGNALS 100
#define SEGMENT (1L << 20)

static long sys1(long number, long a) {
    long rc;
    __asm__ volatile("int $0x80" : "=a"(rc) : "0"(number), "b"(a) : "memory");
    return rc;
}
static long sys3(long number, long a, long b, long c) {
    long rc;
    __asm__ volatile("int $0x80" : "=a"(rc) : "0"(number), "b"(a), "c"(b), "d"(c) : "memory");
    return rc;
}
static void pause_ms(long ms) {
    long ts[2] = {ms / 1000, (ms % 1000) * 1000000L};
    sys3(162, (long)ts, 0, 0); /* nanosleep */
}

/* Shared with the signalling process: how many interrupts the handler has
   taken. */
static volatile long *acknowledged;
static FILE *shared;
static volatile int writing;     /* the program is in its loop of fputc */
static volatile long marks;      /* the handler's bytes written */

static void on_interrupt(int sig) {
    (void)sig;
    signal(SIGINT, on_interrupt); /* the action went back to the default */
    if (writing && fputc('!', shared) == '!') ++marks;
    ++*acknowledged;
}

static void signaller(long parent) {
    for (long i = 0; i < SIGNALS; ++i) {
        long waited = 0;
        while (*acknowledged < i) {
            pause_ms(1);
            if (++waited > 5000) {
                sys3(37, parent, 9, 0); /* the program hangs: end it */
                sys1(252, 1);
            }
        }
        pause_ms(1);
        sys3(37, parent, 2, 0); /* kill(parent, SIGINT) */
    }
    sys1(252, 0); /* exit_group */
}

static int pattern(long i) { return 'a' + (int)(i % 23); }

int main(void) {
    long map[6] = {0, 4096, 3, 0x21, -1, 0}; /* shared, anonymous, read and write */
    acknowledged = (volatile long *)sys1(90, (long)map); /* mmap */
    if ((unsigned long)acknowledged > 0xFFFFF000ul) return 2;
    shared = fopen("loop.bin", "wb+");
    if (shared == NULL) return 3;
    signal(SIGINT, on_interrupt);
    long parent = sys1(20, 0); /* getpid */
    long child = sys1(2, 0);   /* fork */
    if (child == 0) signaller(parent);
    if (child < 0) return 4;

    /* Byte by byte in segments of a mebibyte; at the end of each the
       stream's position must count every byte of the loop and of the
       handler, and the segment reads back as the loop's pattern with the
       handler's bytes between. */
    int ok = 1;
    long segments = 0;
    static char back[SEGMENT + SIGNALS + 16];
    while (*acknowledged < SIGNALS && segments < 4000) {
        long before = marks;
        writing = 1;
        for (long i = 0; i < SEGMENT; ++i) ok &= fputc(pattern(i), shared) == pattern(i);
        writing = 0;
        long written = marks - before;
        long at = ftell(shared);
        ok &= at == SEGMENT + written;
        rewind(shared);
        long n = (long)fread(back, 1, sizeof back, shared);
        long j = 0, found = 0;
        for (long k = 0; k < n && k < at; ++k) {
            if (back[k] == '!') {
                ++found;
                continue;
            }
            ok &= back[k] == pattern(j);
            ++j;
        }
        ok &= j == SEGMENT && found == written;
        rewind(shared);
        ++segments;
    }
    sys3(7, child, 0, 0); /* waitpid */
    fclose(shared);
    remove("loop.bin");
    expect("every interrupt taken", *acknowledged == SIGNALS);
    expect("the handler wrote", marks > 0);
    expect("every byte of the loop and of the handler written, in order", ok);
    say(program_failures == 0 ? "all checks passed\n" : "some checks failed\n");
    return program_failures;
}
