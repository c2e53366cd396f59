/* The formatted conversions against the host: sprintf of integers with %d
   and of random doubles with %g, %.17g, %e and %f, strtod of random decimal
   text, and sscanf of mixed lines.  FORMAT_OP picks the operation. */
#include <stdlib.h>

int sprintf(char *buffer, const char *format, ...);
int sscanf(const char *s, const char *format, ...);

#define OP_D 0
#define OP_G 1
#define OP_G17 2
#define OP_E 3
#define OP_F 4
#define OP_STRTOD 5
#define OP_SSCANF 6

#define COUNT 1000

static unsigned state = 12345;
static unsigned next(void) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

/* A double with random digits and a decimal exponent between -20 and 20. */
static double random_double(void) {
    double x = (double)next() * 16777216.0 + next();
    int e = (int)(next() % 41) - 20;
    while (e > 0) x *= 10, --e;
    while (e < 0) x /= 10, ++e;
    return x / 1e15;
}

static volatile int sink;
static double values[COUNT];
static char texts[COUNT][40];

int main(void) {
    char buffer[400];
    int i, k;
    for (i = 0; i < COUNT; ++i) values[i] = random_double() * (next() & 1 ? 1 : -1);
#if FORMAT_OP == OP_D
    for (k = 0; k < 600; ++k)
        for (i = 0; i < COUNT; ++i) sink += sprintf(buffer, "%d", (int)(next() >> (i & 15)) - 4000);
#elif FORMAT_OP == OP_G
    for (k = 0; k < 150; ++k)
        for (i = 0; i < COUNT; ++i) sink += sprintf(buffer, "%g", values[i]);
#elif FORMAT_OP == OP_G17
    for (k = 0; k < 100; ++k)
        for (i = 0; i < COUNT; ++i) sink += sprintf(buffer, "%.17g", values[i]);
#elif FORMAT_OP == OP_E
    for (k = 0; k < 150; ++k)
        for (i = 0; i < COUNT; ++i) sink += sprintf(buffer, "%e", values[i]);
#elif FORMAT_OP == OP_F
    for (k = 0; k < 150; ++k)
        for (i = 0; i < COUNT; ++i) sink += sprintf(buffer, "%f", values[i]);
#elif FORMAT_OP == OP_STRTOD
    for (i = 0; i < COUNT; ++i) sprintf(texts[i], i & 1 ? "%.17g" : "%.6f", values[i]);
    for (k = 0; k < 200; ++k)
        for (i = 0; i < COUNT; ++i) sink += (int)strtod(texts[i], 0);
#elif FORMAT_OP == OP_SSCANF
    for (i = 0; i < COUNT; ++i) sprintf(texts[i], "%d %s %.6g %x", (int)next(), i & 1 ? "word" : "other", values[i], next());
    for (k = 0; k < 150; ++k)
        for (i = 0; i < COUNT; ++i) {
            int a;
            unsigned b;
            double d;
            char word[16];
            sink += sscanf(texts[i], "%d %15s %lf %x", &a, word, &d, &b) + a;
        }
#endif
    return 0;
}
