/* Four threads write to one stream at once, by characters and by lines:
   the stream's lock keeps every byte, and every line whole. */
#include <stdio.h>
#include <string.h>
#include <vrx_sys.h>

#define PER_THREAD 20000

static FILE *shared;

static void writer(unsigned long id) {
    char line[8] = "line A\n";
    line[5] = (char)('A' + id);
    for (int i = 0; i < PER_THREAD; ++i) {
        if (i % 2 == 0)
            fputs(line, shared);
        else
            for (const char *p = line; *p != '\0'; ++p) fputc(*p, shared);
    }
}

int main(void) {
    shared = fopen("threads.txt", "wb");
    if (shared == NULL) return 1;
    unsigned long tids[4];
    for (unsigned long t = 0; t < 4; ++t) {
        unsigned long second = 0;
        if (_SysCreateThread(&tids[t], writer, t, 65536, 0, &second) != 0) return 2;
    }
    for (int t = 0; t < 4; ++t) _SysWaitThread(tids[t]);
    fclose(shared);

    /* Read back whole: a line written by fputs stands as its 7 bytes in a
       row somewhere (characters of fputc calls may fall between the
       characters of other fputc lines, but never inside an fputs line). */
    static char all[4 * PER_THREAD * 7 + 16];
    FILE *f = fopen("threads.txt", "rb");
    long bytes = (long)fread(all, 1, sizeof all, f);
    fclose(f);
    long counts[4] = {0, 0, 0, 0};
    for (long i = 0; i + 7 <= bytes; ++i)
        if (memcmp(all + i, "line ", 5) == 0 && all[i + 6] == '\n' && all[i + 5] >= 'A' && all[i + 5] <= 'D')
            ++counts[all[i + 5] - 'A'];
    puts(bytes == 4L * PER_THREAD * 7 ? "every byte written" : "bytes lost");
    int whole = 1;
    for (int t = 0; t < 4; ++t) whole &= counts[t] >= PER_THREAD / 2;
    puts(whole ? "every fputs line whole" : "fputs lines broken");
    return 0;
}
