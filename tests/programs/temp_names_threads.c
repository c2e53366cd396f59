/* Eight threads started with _beginthread take temporary names and open
   temporary files at once: no name is given twice, every tmpfile is a file
   of its own, and the files are gone once the streams are closed. */
#include <io.h>
#include <process.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vrx_sys.h>
#include "program_test.h"

#define THREADS 8
#define NAMES 100
#define FILES 10

static char names[THREADS * NAMES][L_tmpnam];
static volatile int finished;
static volatile int failed;

static void worker(void *argument) {
    int me = (int)(long)argument;
    char (*mine)[L_tmpnam] = &names[me * NAMES];
    for (int i = 0; i < NAMES; ++i)
        if (tmpnam(mine[i]) == NULL) failed = 1;
    FILE *files[FILES];
    for (int i = 0; i < FILES; ++i) {
        files[i] = tmpfile();
        if (files[i] == NULL) {
            failed = 2;
            continue;
        }
        /* Each file holds its own owner's mark. */
        fputc('a' + me, files[i]);
        fputc('0' + i, files[i]);
    }
    for (int i = 0; i < FILES; ++i) {
        if (files[i] == NULL) continue;
        rewind(files[i]);
        if (fgetc(files[i]) != 'a' + me || fgetc(files[i]) != '0' + i) failed = 3;
        fclose(files[i]);
    }
    __atomic_add_fetch(&finished, 1, __ATOMIC_SEQ_CST);
}

static int compare(const void *a, const void *b) { return strcmp((const char *)a, (const char *)b); }

int main(void) {
    for (long t = 0; t < THREADS; ++t)
        if (_beginthread(worker, 0, 0, (void *)t) == -1) {
            say("thread not started\n");
            return 1;
        }
    while (__atomic_load_n(&finished, __ATOMIC_SEQ_CST) < THREADS) _SysSleep(1);
    if (failed) {
        say("a call failed\n");
        return 2;
    }
    qsort(names, THREADS * NAMES, L_tmpnam, compare);
    int repeated = 0;
    for (int i = 1; i < THREADS * NAMES; ++i)
        if (strcmp(names[i - 1], names[i]) == 0) repeated = 1;
    say(repeated ? "a name was given twice\n" : "names unique\n");
    /* The temporary files are gone: nothing of theirs is left. */
    unsigned long search = 0;
    _SysFindData found;
    say(_SysFindFirst(&search, "*.CTF", &found) == 0 ? "a temporary file is left\n" : "no temporary file left\n");
    return 0;
}
