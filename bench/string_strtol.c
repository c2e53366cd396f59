/* strtol on short numbers of every radix form, against the host. */
#include <stdlib.h>

static const char *const texts[] = {"0", "  42", "-17", "2147483647", "0x7fff", "0777", "+123456", "  -99999x"};
static long (*volatile p_strtol)(const char *, char **, int) = strtol;
static volatile long sink;

int main(void) {
    unsigned i, k;
    char *end;
    for (i = 0; i < 1000000; ++i)
        for (k = 0; k < sizeof texts / sizeof texts[0]; ++k) sink += p_strtol(texts[k], &end, k & 1 ? 0 : 10) + (end - texts[k]);
    return 0;
}
