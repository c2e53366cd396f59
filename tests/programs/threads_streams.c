/* Threads and streams: four threads write lines at once, each to a file of
   its own and all to one shared stream.  Each own file holds just its
   thread's lines in order; the shared one holds every line whole, 200 from
   each thread. */
#include <process.h>
#include <stdio.h>
#include <string.h>
#include <vrx_sys.h>

#define THREADS 4
#define LINES 200

static FILE *shared;
static volatile int finished;
static const char *const names[THREADS] = {"own0.txt", "own1.txt", "own2.txt", "own3.txt"};
static const char *const lines[THREADS] = {"thread zero writes this line\n", "thread one writes another\n",
                                           "thread two has its own words\n", "thread three says so\n"};

static void writer(void *argument) {
    int me = (int)(long)argument;
    FILE *own = fopen(names[me], "w");
    for (int i = 0; i < LINES; ++i) {
        if (own != NULL) fputs(lines[me], own);
        fputs(lines[me], shared);
        if (i % 16 == 0) _SysSleep(0);
    }
    if (own != NULL) fclose(own);
    __atomic_add_fetch(&finished, 1, __ATOMIC_SEQ_CST);
}

int main(void) {
    shared = fopen("shared.txt", "w");
    if (shared == NULL) return 2;
    setvbuf(shared, NULL, _IOFBF, 64); /* a small buffer: many writes through it */
    for (long t = 0; t < THREADS; ++t)
        if (_beginthread(writer, 0, 0, (void *)t) == -1) return 3;
    while (__atomic_load_n(&finished, __ATOMIC_SEQ_CST) < THREADS) _SysSleep(1);
    fclose(shared);
    char line[100];
    int own_ok = 1;
    for (int t = 0; t < THREADS; ++t) {
        FILE *in = fopen(names[t], "r");
        int count = 0;
        while (in != NULL && fgets(line, sizeof line, in) != NULL) {
            if (strcmp(line, lines[t]) != 0) own_ok = 0;
            ++count;
        }
        if (in != NULL) fclose(in);
        if (count != LINES) own_ok = 0;
    }
    int counts[THREADS] = {0}, broken = 0;
    FILE *in = fopen("shared.txt", "r");
    while (in != NULL && fgets(line, sizeof line, in) != NULL) {
        int which = -1;
        for (int t = 0; t < THREADS; ++t)
            if (strcmp(line, lines[t]) == 0) which = t;
        if (which < 0)
            ++broken;
        else
            ++counts[which];
    }
    if (in != NULL) fclose(in);
    fputs(own_ok ? "each thread's own file holds its lines\n" : "an own file is wrong\n", stdout);
    int all = broken == 0;
    for (int t = 0; t < THREADS; ++t) all = all && counts[t] == LINES;
    fputs(all ? "the shared stream holds every line whole\n" : "the shared stream lost or broke lines\n", stdout);
    return 0;
}
