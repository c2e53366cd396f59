/* Four threads append to one memory file at once, each through its own
   stream, while a fifth reads it: the memory file's lock keeps every byte
   and every line written by one fwrite whole, and the reader never sees
   more than has been written. */
#include <stdio.h>
#include <string.h>
#include <vrx_sys.h>
#include "thread_lines.h"

static volatile int reader_ok = 1;
static volatile int writers_left = 4;

static void writer(unsigned long id) {
    FILE *f = fopen("shared", "ab");
    char line[8] = "line A\n";
    line[5] = (char)('A' + id);
    for (int i = 0; i < PER_THREAD; ++i) {
        if (i % 2 == 0)
            fwrite(line, 1, 7, f);
        else
            for (const char *p = line; *p != '\0'; ++p) fputc(*p, f);
    }
    fclose(f);
    __atomic_sub_fetch(&writers_left, 1, __ATOMIC_SEQ_CST);
}

static void reader(unsigned long unused) {
    (void)unused;
    FILE *f = fopen("shared", "rb");
    long seen = 0;
    char piece[3000];
    while (__atomic_load_n(&writers_left, __ATOMIC_SEQ_CST) != 0) {
        size_t n = fread(piece, 1, sizeof piece, f);
        seen += (long)n;
        if (n == 0) fseek(f, 0, SEEK_CUR);  /* past the end mark to what came since */
        if (seen > 4L * PER_THREAD * 7) reader_ok = 0;
    }
    fclose(f);
}

int main(void) {
    FILE *keep = fopen("shared", "w type=memory");
    if (keep == NULL) return 1;
    unsigned long tids[5];
    for (unsigned long t = 0; t < 5; ++t) {
        unsigned long second = 0;
        if (_SysCreateThread(&tids[t], t < 4 ? writer : reader, t, 65536, 0, &second) != 0) return 2;
    }
    for (int t = 0; t < 5; ++t) _SysWaitThread(tids[t]);
    fclose(keep);

    say_whether_lines_whole("shared", "every fwrite line whole", "fwrite lines broken");
    puts(reader_ok ? "the reader saw no more than was written" : "the reader saw too much");
    puts(remove("shared") == 0 ? "removed" : "not removed");
    return 0;
}
