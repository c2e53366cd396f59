/* A classification loop in de_DE (code page 850): isalpha, isdigit,
   isspace, isupper and toupper through the header macros over a 64 KiB
   buffer of all byte values, 2,000 times. */
#include <ctype.h>

#include "locale_bench.h"

static unsigned char text[65536];

int main(int argc, char **argv) {
    (void)argc;
    if (!bench_select_locale(argv[0], "de_DE.IBM850", "de_DE.QMT-850")) return 1;
    for (unsigned i = 0; i < sizeof text; ++i) text[i] = (unsigned char)(i * 131 + (i >> 8));
    unsigned long counts[5] = {0, 0, 0, 0, 0};
    for (int round = 0; round < 2000; ++round) {
        for (unsigned i = 0; i < sizeof text; ++i) {
            int c = text[i];
            counts[0] += isalpha(c) != 0;
            counts[1] += isdigit(c) != 0;
            counts[2] += isspace(c) != 0;
            counts[3] += isupper(c) != 0;
            counts[4] += (unsigned)toupper(c);
        }
        text[round & 0xffff] ^= 1;
    }
    volatile unsigned long sink = counts[0] + counts[1] + counts[2] + counts[3] + counts[4];
    (void)sink;
    return 0;
}
