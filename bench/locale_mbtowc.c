/* mbtowc over a double-byte text in ja_JP (code page 932): a 48 KiB text of
   kanji, kana and ASCII, converted character by character 300 times. */
#include <stdlib.h>

#include "locale_bench.h"

static char text[49152 + 2];

int main(int argc, char **argv) {
    (void)argc;
    if (!bench_select_locale(argv[0], "ja_JP.WINDOWS-31J", "ja_JP.QMT-932")) return 1;
    /* "Nihongo" (three kanji), hiragana "a", katakana "a", "ab". */
    static const char piece[] = "\x93\xfa\x96\x7b\x8c\xea\x82\xa0\x83\x41" "ab";
    unsigned n = 0;
    while (n + sizeof piece - 1 < sizeof text - 1) {
        for (unsigned i = 0; i < sizeof piece - 1; ++i) text[n++] = piece[i];
    }
    text[n] = '\0';
    unsigned long sum = 0;
    for (int round = 0; round < 300; ++round) {
        const char *p = text;
        wchar_t wc;
        int len;
        while ((len = mbtowc(&wc, p, 2)) > 0) {
            sum += (unsigned long)wc;
            p += len;
        }
        if (len < 0) return 2;
    }
    volatile unsigned long sink = sum;
    (void)sink;
    return 0;
}
