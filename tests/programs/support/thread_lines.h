/* The read-back of the stream lock tests: four writer threads (A to D) each
   write PER_THREAD lines "line X\n" to one file, half of them in one call
   and half by characters. */
#ifndef VRX_THREAD_LINES_H
#define VRX_THREAD_LINES_H

#include <stdio.h>
#include <string.h>

#define PER_THREAD 20000

/* Reads the file NAME back whole and says whether every byte is there and
   whether the lines written in one call stand whole (WHOLE or BROKEN).  A
   line written in one call stands as its 7 bytes in a row somewhere
   (characters of fputc calls may fall between the characters of other
   lines, but never inside a whole one), so at least half of each thread's
   lines are found. */
static void say_whether_lines_whole(const char *name, const char *whole, const char *broken) {
    static char all[4 * PER_THREAD * 7 + 16];
    FILE *f = fopen(name, "rb");
    long bytes = (long)fread(all, 1, sizeof all, f);
    fclose(f);
    long counts[4] = {0, 0, 0, 0};
    for (long i = 0; i + 7 <= bytes; ++i)
        if (memcmp(all + i, "line ", 5) == 0 && all[i + 6] == '\n' && all[i + 5] >= 'A' && all[i + 5] <= 'D')
            ++counts[all[i + 5] - 'A'];
    puts(bytes == 4L * PER_THREAD * 7 ? "every byte written" : "bytes lost");
    int ok = 1;
    for (int t = 0; t < 4; ++t) ok &= counts[t] >= PER_THREAD / 2;
    puts(ok ? whole : broken);
}

#endif
