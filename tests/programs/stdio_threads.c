/* Four threads write to one stream at once, by characters and by lines:
   the stream's lock keeps every byte, and every line whole. */
#include <stdio.h>
#include <string.h>
#include <vrx_sys.h>
#include "thread_lines.h"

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

    say_whether_lines_whole("threads.txt", "every fputs line whole", "fputs lines broken");
    return 0;
}
