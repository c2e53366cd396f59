/* The common body of the stream benchmarks.  A benchmark file defines
   BENCH_KIND (1: fputc and fgetc of 64 MiB, 2: fwrite and fread of 64 KiB
   blocks, 256 MiB in all, 3: fputs and fgets of 16 MiB of short lines) and
   BENCH_TEXT (1: text mode, which the library translates and the host does
   not have) and includes this file.  The file is written and then read back
   in /tmp; the same source is built against this library and the host's. */
#include <stdio.h>
#include <string.h>

#define BENCH_MIB (1024u * 1024u)

#if BENCH_TEXT
#define WRITE_MODE "w"
#define READ_MODE "r"
#else
#define WRITE_MODE "wb"
#define READ_MODE "rb"
#endif

static const char *const bench_file = "/tmp/vrx-bench-stdio.dat";

int main(void) {
    FILE *f = fopen(bench_file, WRITE_MODE);
    if (f == NULL) return 1;
    unsigned long check = 0;
#if BENCH_KIND == 1
    for (unsigned i = 0; i < 64 * BENCH_MIB; ++i) fputc((int)('a' + i % 23), f);
    fclose(f);
    f = fopen(bench_file, READ_MODE);
    for (int c; (c = fgetc(f)) != EOF;) check += (unsigned)c;
#elif BENCH_KIND == 2
    static char block[64 * 1024];
    for (unsigned i = 0; i < sizeof block; ++i) block[i] = (char)('a' + i % 23);
    for (unsigned i = 0; i < 4 * 1024; ++i) fwrite(block, 1, sizeof block, f);
    fclose(f);
    f = fopen(bench_file, READ_MODE);
    size_t n;
    while ((n = fread(block, 1, sizeof block, f)) != 0) check += n + (unsigned char)block[n - 1];
#else
    static const char *const lines[] = {"short\n", "a line of text\n", "x\n", "thirty-odd characters on this line\n"};
    unsigned long written = 0;
    for (unsigned i = 0; written < 16 * BENCH_MIB; ++i) {
        const char *s = lines[i % 4];
        fputs(s, f);
        written += strlen(s);
    }
    fclose(f);
    f = fopen(bench_file, READ_MODE);
    char line[128];
    while (fgets(line, sizeof line, f) != NULL) check += (unsigned char)line[0];
#endif
    fclose(f);
    return check == 0;
}
