/* Console interrupts arrive while the program writes one stream byte by
   byte, and the handler writes to the same stream: a signal that comes while
   fputc holds the stream's lock waits until the lock is let go, so the
   handler's byte goes between two of the loop's bytes and none is lost.
   (The handler's fputc would wait for ever for a lock its own thread holds
   otherwise.)  Then the same with fgetc: the loop and the handler read
   every byte once between them.  The process keeps one thread throughout: the signals come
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
static volatile int phase;       /* 1: in the loop of fputc; 2: of fgetc */
static volatile long marks;      /* the handler's bytes written */
static volatile long taken;      /* the handler's bytes read, and their sum */
static volatile long taken_sum;

static void on_interrupt(int sig) {
    (void)sig;
    signal(SIGINT, on_interrupt); /* the action went back to the default */
    if (phase == 1 && fputc('!', shared) == '!') ++marks;
    if (phase == 2) {
        int c = fgetc(shared);
        if (c != EOF) ++taken, taken_sum += c;
    }
    ++*acknowledged;
}

static void signaller(long parent) {
    for (long i = 0; i < 2 * SIGNALS; ++i) {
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
        phase = 1;
        for (long i = 0; i < SEGMENT; ++i) ok &= fputc(pattern(i), shared) == pattern(i);
        phase = 0;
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
    expect("the handler wrote", marks > 0);
    expect("every byte of the loop and of the handler written, in order", ok);

    /* The file now holds one segment of the pattern (and what the handler
       wrote into it); read it by fgetc over and over. */
    long length = ftell(shared) >= 0 && fseek(shared, 0, SEEK_END) == 0 ? ftell(shared) : -1;
    rewind(shared);
    long file_sum = 0;
    for (int c; (c = fgetc(shared)) != EOF;) file_sum += c;
    int reads_ok = 1;
    long rounds = 0;
    while (*acknowledged < 2 * SIGNALS && rounds < 4000) {
        rewind(shared);
        long before = taken, before_sum = taken_sum, count = 0, sum = 0;
        phase = 2;
        for (int c; (c = fgetc(shared)) != EOF;) ++count, sum += c;
        phase = 0;
        reads_ok &= count + (taken - before) == length && sum + (taken_sum - before_sum) == file_sum;
        reads_ok &= feof(shared) && !ferror(shared);
        ++rounds;
    }
    expect("the handler read", taken > 0);
    expect("every byte read once by the loop or the handler", reads_ok && length > 0);

    sys3(7, child, 0, 0); /* waitpid */
    fclose(shared);
    remove("loop.bin");
    expect("every interrupt taken", *acknowledged == 2 * SIGNALS);
    say(program_failures == 0 ? "all checks passed\n" : "some checks failed\n");
    return program_failures;
}
