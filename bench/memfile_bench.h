/* The common body of the memory file benchmarks: 64 MiB written to a file
   in memory and read back, in pieces of BENCH_PIECE bytes (fwrite and fread)
   or, with BENCH_PIECE 1, by fputc and fgetc.  The library's memory file is
   named and opened with "type=memory"; the host writes with open_memstream
   and reads the result with fmemopen. */
#define _GNU_SOURCE 1
#include <stdio.h>
#include <stdlib.h>

#define BENCH_TOTAL (64u * 1024u * 1024u)

int main(void) {
    static char piece[BENCH_PIECE > 1 ? BENCH_PIECE : 1];
    for (unsigned i = 0; i < sizeof piece; ++i) piece[i] = (char)('a' + i % 23);
#if VRX_BENCH_HOST
    char *image = NULL;
    size_t size = 0;
    FILE *f = open_memstream(&image, &size);
#else
    FILE *f = fopen("bench.mem", "wb type=memory");
#endif
    if (f == NULL) return 1;
    unsigned long check = 0;
#if BENCH_PIECE > 1
    for (unsigned done = 0; done < BENCH_TOTAL; done += BENCH_PIECE) fwrite(piece, 1, BENCH_PIECE, f);
#else
    for (unsigned i = 0; i < BENCH_TOTAL; ++i) fputc('a' + (int)(i % 23), f);
#endif
    fclose(f);
#if VRX_BENCH_HOST
    f = fmemopen(image, size, "rb");
#else
    f = fopen("bench.mem", "rb");
#endif
    if (f == NULL) return 1;
#if BENCH_PIECE > 1
    size_t n;
    while ((n = fread(piece, 1, BENCH_PIECE, f)) != 0) check += n + (unsigned char)piece[n - 1];
#else
    for (int c; (c = fgetc(f)) != EOF;) check += (unsigned)c;
#endif
    fclose(f);
#if VRX_BENCH_HOST
    free(image);
#else
    remove("bench.mem");
#endif
    return check == 0;
}
