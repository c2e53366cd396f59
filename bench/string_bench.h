/* The common body of the string benchmarks.  A benchmark file defines
   BENCH_OP (one of the OP_ numbers below) and BENCH_CLASS (0: blocks of 8 to
   64 bytes, 1: 256 to 4096 bytes, 2: 1 MiB) and includes this file.  The
   functions are called through volatile pointers so that the compiler
   cannot replace them by its own inline code; the same source is built
   against this library and against the host's. */
#include <stddef.h>
#include <string.h>

#define OP_MEMCPY 1
#define OP_MEMMOVE 2
#define OP_MEMSET 3
#define OP_STRLEN 4
#define OP_STRCHR 5
#define OP_MEMCHR 6
#define OP_STRCMP 7
#define OP_MEMCMP 8
#define OP_STRSTR 9

#if BENCH_CLASS == 0
static const unsigned sizes[] = {8, 11, 16, 23, 32, 40, 57, 64};
#define SLOT 128u
#define WORK 480000000u /* bytes handled in all */
#elif BENCH_CLASS == 1
static const unsigned sizes[] = {256, 512, 1000, 2048, 3000, 4096};
#define SLOT 4224u
#define WORK 3000000000u
#else
static const unsigned sizes[] = {1u << 20};
#define SLOT ((1u << 20) + 128u)
#define WORK 3000000000u
#endif
#if BENCH_OP == OP_STRSTR
#define TOTAL (WORK / 16u)
#else
#define TOTAL WORK
#endif
#define NSIZES (sizeof sizes / sizeof sizes[0])

static unsigned char area_a[NSIZES * SLOT * 2 + 64];
static unsigned char area_b[NSIZES * SLOT * 2 + 64];

static void *(*volatile p_memcpy)(void *, const void *, size_t) = memcpy;
static void *(*volatile p_memmove)(void *, const void *, size_t) = memmove;
static void *(*volatile p_memset)(void *, int, size_t) = memset;
static size_t (*volatile p_strlen)(const char *) = strlen;
static char *(*volatile p_strchr)(const char *, int) = strchr;
static void *(*volatile p_memchr)(const void *, int, size_t) = memchr;
static int (*volatile p_strcmp)(const char *, const char *) = strcmp;
static int (*volatile p_memcmp)(const void *, const void *, size_t) = memcmp;
static char *(*volatile p_strstr)(const char *, const char *) = strstr;
static volatile unsigned long sink;

int main(void) {
    unsigned i, k;
    /* Text without the searched bytes '#' and '~'; each slot holds one
       string of its size (the terminator right after it), the same in both
       areas, so that comparisons run to the end. */
    for (k = 0; k < NSIZES * 2; ++k) {
        unsigned n = sizes[k % NSIZES];
        unsigned char *a = area_a + k * SLOT + (k & 7), *b = area_b + k * SLOT + ((k * 3) & 7);
        for (i = 0; i < n; ++i) a[i] = b[i] = (unsigned char)('a' + (i * 7 + k) % 26);
        a[n] = b[n] = 0;
    }
    unsigned long total = 0, calls = 0;
    while (total < TOTAL) {
        for (k = 0; k < NSIZES * 2; ++k) {
            unsigned n = sizes[k % NSIZES];
            unsigned char *a = area_a + k * SLOT + (k & 7), *b = area_b + k * SLOT + ((k * 3) & 7);
            unsigned long r;
#if BENCH_OP == OP_MEMCPY
            r = (unsigned long)p_memcpy(b, a, n);
#elif BENCH_OP == OP_MEMMOVE
            r = (unsigned long)p_memmove(a + 1 + (k & 1) * 2 - 2 * (n < 2), a, n); /* overlapping, both directions */
            r += (unsigned long)p_memmove(a, a + 1 + (k & 1) * 2 - 2 * (n < 2), n);
#elif BENCH_OP == OP_MEMSET
            r = (unsigned long)p_memset(b, 'a' + (int)(calls & 15), n);
#elif BENCH_OP == OP_STRLEN
            r = p_strlen((const char *)a);
#elif BENCH_OP == OP_STRCHR
            r = (unsigned long)p_strchr((const char *)a, '#');
#elif BENCH_OP == OP_MEMCHR
            r = (unsigned long)p_memchr(a, '#', n);
#elif BENCH_OP == OP_STRCMP
            r = (unsigned long)p_strcmp((const char *)a, (const char *)b);
#elif BENCH_OP == OP_MEMCMP
            r = (unsigned long)p_memcmp(a, b, n);
#elif BENCH_OP == OP_STRSTR
            r = (unsigned long)p_strstr((const char *)a, "hovx");
#endif
            sink += r;
            total += n;
            ++calls;
        }
    }
    return 0;
}
