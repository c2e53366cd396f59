/* Two threads on one stream, byte by byte, after the process wrote or read
   part of it while it had one thread: no byte is lost or read twice, and
   each thread's bytes keep their order.  The reading half runs in a second
   process (the program again, with the argument "read") so that it too
   starts with one thread. */
#include <stdio.h>
#include <string.h>
#include <vrx_sys.h>
#include "program_test.h"

#define PER_THREAD 200000L
#define PREFIX 5000L
#define SUFFIX 3000L

static FILE *shared;
static volatile long failures[2];
static long tallies[2][256];

/* Thread 0 writes a to z over and over, thread 1 A to Z. */
static void writer(unsigned long t) {
    int first = t == 0 ? 'a' : 'A';
    for (long i = 0; i < PER_THREAD; ++i) {
        int c = first + (int)(i % 26);
        if (fputc(c, shared) != c) ++failures[t];
    }
}

static void reader(unsigned long t) {
    for (int c; (c = fgetc(shared)) != EOF;) ++tallies[t][c];
}

static int start_two(void (*body)(unsigned long), unsigned long tids[2]) {
    for (unsigned long t = 0; t < 2; ++t) {
        unsigned long second = 0;
        if (_SysCreateThread(&tids[t], body, t, 65536, 0, &second) != 0) return 0;
    }
    return 1;
}

static int write_and_check(void) {
    shared = fopen("chars.bin", "wb");
    if (shared == NULL) return 1;
    int ok = 1;
    for (long i = 0; i < PREFIX; ++i) ok &= fputc('0' + (int)(i % 10), shared) == '0' + (int)(i % 10);
    start_watchdog(60); /* after the prefix, which the process writes with one thread */
    unsigned long tids[2];
    if (!start_two(writer, tids)) return 2;
    _SysWaitThread(tids[0]);
    _SysWaitThread(tids[1]);
    for (long i = 0; i < SUFFIX; ++i) ok &= fputc('#', shared) == '#';
    expect("every fputc returned its byte", ok && failures[0] == 0 && failures[1] == 0);
    expect("fclose", fclose(shared) == 0);

    static char all[PREFIX + 2 * PER_THREAD + SUFFIX + 16];
    FILE *f = fopen("chars.bin", "rb");
    long n = (long)fread(all, 1, sizeof all, f);
    fclose(f);
    expect("every byte in the file", n == PREFIX + 2 * PER_THREAD + SUFFIX);
    int prefix = 1;
    for (long i = 0; i < PREFIX && i < n; ++i) prefix &= all[i] == '0' + (int)(i % 10);
    expect("the one-thread prefix first", prefix);
    int suffix = 1;
    for (long i = n - SUFFIX; i < n; ++i) suffix &= i >= 0 && all[i] == '#';
    expect("the suffix last", suffix);
    /* Each thread's bytes, picked out of the mixture, in the order it wrote them. */
    long next[2] = {0, 0};
    int order = 1;
    for (long i = PREFIX; i < n - SUFFIX; ++i) {
        int t = all[i] >= 'a' ? 0 : 1;
        int first = t == 0 ? 'a' : 'A';
        order &= all[i] == first + (int)(next[t] % 26);
        ++next[t];
    }
    expect("each thread's bytes in order, none lost", order && next[0] == PER_THREAD && next[1] == PER_THREAD);
    return 0;
}

static int read_and_check(void) {
    shared = fopen("chars.bin", "rb");
    if (shared == NULL) return 1;
    int ok = 1;
    for (long i = 0; i < PREFIX; ++i) ok &= fgetc(shared) == '0' + (int)(i % 10);
    expect("the one-thread reads", ok);
    start_watchdog(60);
    unsigned long tids[2];
    if (!start_two(reader, tids)) return 2;
    _SysWaitThread(tids[0]);
    _SysWaitThread(tids[1]);
    expect("end of file for both", feof(shared) && !ferror(shared));
    fclose(shared);
    /* Between them the two threads read every byte once. */
    int counts = 1;
    for (int c = 0; c < 256; ++c) {
        long want = 0;
        if (c >= 'a' && c <= 'z') want = PER_THREAD / 26 + (c - 'a' < PER_THREAD % 26);
        if (c >= 'A' && c <= 'Z') want = PER_THREAD / 26 + (c - 'A' < PER_THREAD % 26);
        if (c == '#') want = SUFFIX;
        counts &= tallies[0][c] + tallies[1][c] == want;
    }
    expect("every byte read once", counts);
    return 0;
}

int main(int argc, char **argv) {
    if (argc > 1 && strcmp(argv[1], "read") == 0) return read_and_check() != 0 ? 10 : program_failures;
    int rc = write_and_check();
    if (rc != 0) return rc;
    long child = run_self(argv[0], "read", 0);
    expect("the reading process", child == 0);
    remove("chars.bin");
    say(program_failures == 0 ? "all checks passed\n" : "some checks failed\n");
    return program_failures;
}
