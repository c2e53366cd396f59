/* Byte by byte across buffer edges: fputc and fgetc on streams of every
   buffering mode and of a small buffer, positions and pushback at each
   edge, the order rules between reads and writes, and text input whose
   carriage returns fall on the edges of the 4096-byte fills. */
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include "program_test.h"

#define EDGE 4096
#define TOTAL (3 * EDGE + 5)

/* Every byte value turns up, line feeds, carriage returns and Ctrl-Z among
   them. */
static int pattern(long i) { return (int)((i * 7 + i / 251) & 0xFF); }

static const long edges[] = {0, 1, 6, 7, EDGE - 1, EDGE, EDGE + 1, 2 * EDGE - 1, 2 * EDGE, TOTAL - 1};
#define EDGE_COUNT (sizeof edges / sizeof edges[0])

static int is_edge(long i) {
    for (unsigned k = 0; k < EDGE_COUNT; ++k)
        if (edges[k] == i) return 1;
    return 0;
}

/* Writes the pattern with fputc through a stream set up by MODE_BUFFER
   (setvbuf's mode, and a size of 7 for a small full buffer), checking each
   result and the position at the edges; reads it back with fgetc, pushing
   back one and two bytes at every edge. */
static void round_trip(const char *what, int mode, size_t size) {
    char label[96];
    FILE *f = fopen("edges.bin", "wb");
    if (f == NULL) {
        expect("open for writing", 0);
        return;
    }
    if (size != 0 || mode != _IOFBF) setvbuf(f, NULL, mode, size);
    int ok = 1, positions = 1;
    for (long i = 0; i < TOTAL; ++i) {
        if (is_edge(i) && ftell(f) != i) positions = 0;
        ok &= fputc(pattern(i), f) == pattern(i);
    }
    snprintf(label, sizeof label, "%s: every fputc returns its byte", what);
    expect(label, ok);
    snprintf(label, sizeof label, "%s: ftell while writing", what);
    expect(label, positions);
    /* Reading a stream that is writing is refused, and leaves the buffer alone. */
    snprintf(label, sizeof label, "%s: fgetc refused while writing", what);
    expect(label, fgetc(f) == EOF && errno == 28 && ferror(f));
    clearerr(f);
    expect("fclose after writing", fclose(f) == 0);

    f = fopen("edges.bin", "rb");
    if (size != 0 || mode != _IOFBF) setvbuf(f, NULL, mode, size);
    ok = 1;
    positions = 1;
    int pushback = 1;
    for (long i = 0; i < TOTAL; ++i) {
        if (is_edge(i)) {
            if (ftell(f) != i) positions = 0;
            int c = fgetc(f);
            if (c != pattern(i)) ok = 0;
            /* One back and read again, then two back (one of them new). */
            pushback &= ungetc(c, f) == c && ftell(f) == i && fgetc(f) == c;
            if (i == 0) continue; /* two back at the start would come before it */
            pushback &= ungetc(c, f) == c && ungetc('#', f) == '#' && ftell(f) == i - 1;
            pushback &= fgetc(f) == '#' && fgetc(f) == c && ftell(f) == i + 1;
            continue;
        }
        if (fgetc(f) != pattern(i)) ok = 0;
    }
    snprintf(label, sizeof label, "%s: fgetc gives every byte back", what);
    expect(label, ok);
    snprintf(label, sizeof label, "%s: ftell while reading", what);
    expect(label, positions);
    snprintf(label, sizeof label, "%s: pushback at the edges", what);
    expect(label, pushback);
    snprintf(label, sizeof label, "%s: end of file", what);
    expect(label, fgetc(f) == EOF && feof(f) && !ferror(f) && fgetc(f) == EOF);
    /* Writing a stream that is reading is refused, at the end too once the
       end-of-file bit is cleared. */
    clearerr(f);
    snprintf(label, sizeof label, "%s: fputc refused on a read-only stream", what);
    expect(label, fputc('x', f) == EOF && errno == 40 && ferror(f));
    fclose(f);
}

/* An update stream: read into the middle of a buffer, write across the
   next edge after a seek, and read the result back. */
static void update_across_an_edge(void) {
    FILE *f = fopen("edges.bin", "r+b");
    int ok = 1;
    for (long i = 0; i < EDGE - 3; ++i) ok &= fgetc(f) == pattern(i);
    ok &= fputc('w', f) == EOF && errno == 41;
    clearerr(f);
    ok &= fseek(f, 0, SEEK_CUR) == 0;
    for (int k = 0; k < 6; ++k) ok &= fputc('A' + k, f) == 'A' + k;
    ok &= fseek(f, EDGE - 4, SEEK_SET) == 0;
    ok &= fgetc(f) == pattern(EDGE - 4);
    for (int k = 0; k < 6; ++k) ok &= fgetc(f) == 'A' + k;
    ok &= fgetc(f) == pattern(EDGE + 3) && ftell(f) == EDGE + 4;
    expect("update stream across an edge", ok);
    fclose(f);
}

/* The raw text file: a CR LF pair whose carriage return ends the first and
   the second fill, one that starts the third, and a lone carriage return
   on the third edge. */
static char raw[3 * EDGE + 8];
static long raw_length;

static void make_raw(void) {
    for (long i = 0; i < (long)sizeof raw; ++i) raw[i] = (char)('a' + i % 26);
    raw[EDGE - 1] = '\r', raw[EDGE] = '\n';
    raw[2 * EDGE - 1] = '\r', raw[2 * EDGE] = '\n';
    raw[2 * EDGE + 1] = '\r', raw[2 * EDGE + 2] = '\n';
    raw[3 * EDGE - 1] = '\r';
    raw[100] = '\r', raw[101] = '\n';
    raw_length = 3 * EDGE + 6;
}

static void text_input_at_the_edges(void) {
    make_raw();
    FILE *f = fopen("edges.txt", "wb");
    fwrite(raw, 1, (size_t)raw_length, f);
    fclose(f);

    f = fopen("edges.txt", "r");
    int ok = 1, positions = 1, pushback = 1;
    long at = 0; /* the raw offset of the next byte */
    for (;;) {
        int c = fgetc(f);
        if (at >= raw_length) {
            ok &= c == EOF;
            break;
        }
        int want = (unsigned char)raw[at];
        long next = at + 1;
        if (want == '\r' && at + 1 < raw_length && raw[at + 1] == '\n') want = '\n', next = at + 2;
        if (c != want) {
            ok = 0;
            break;
        }
        if (ftell(f) != next) positions = 0;
        if (want == '\n' || raw[at] == '\r') {
            /* Back and again: the byte comes back, and the position after it. */
            pushback &= ungetc(c, f) == c && fgetc(f) == c && ftell(f) == next;
        }
        at = next;
    }
    expect("text fgetc drops each CR of a CR LF pair, keeps the lone one", ok);
    expect("text ftell counts the carriage returns the file holds", positions);
    expect("text pushback at the edges", pushback);
    fclose(f);

    /* The same text written with fputc in text mode gives the same file. */
    f = fopen("edges2.txt", "w");
    int puts_ok = 1;
    for (long i = 0; i < raw_length; ++i) {
        if (raw[i] == '\r' && i + 1 < raw_length && raw[i + 1] == '\n') continue;
        puts_ok &= fputc((unsigned char)raw[i], f) == (unsigned char)raw[i];
    }
    fclose(f);
    static char back[sizeof raw + 16];
    f = fopen("edges2.txt", "rb");
    size_t n = fread(back, 1, sizeof back, f);
    fclose(f);
    expect("text fputc writes each line feed as CR LF", puts_ok && n == (size_t)raw_length &&
                                                             memcmp(back, raw, (size_t)raw_length) == 0);
}

int main(void) {
    round_trip("full buffer", _IOFBF, 0);
    round_trip("small buffer", _IOFBF, 7);
    round_trip("line buffer", _IOLBF, 64);
    round_trip("no buffer", _IONBF, 0);
    update_across_an_edge();
    text_input_at_the_edges();
    say(program_failures == 0 ? "all checks passed\n" : "some checks failed\n");
    remove("edges.bin");
    remove("edges.txt");
    remove("edges2.txt");
    return program_failures;
}
