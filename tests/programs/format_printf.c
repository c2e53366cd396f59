/* The printf and scanf families as a program sees them: the stream, string
   and wide forms, both dialects, the exported NaN and infinity texts and
   the long double switch __ms_ld; standard input comes from
   format_printf.stdin. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

extern int __ms_ld;

int main(void) {
    char buffer[128];
    int n = printf("%s %d %5.2f|%-4x|%e\n", "printf:", 42, 3.14159, 255, 12345.678);
    printf("printf returned %d\n", n);
    printf("%2$s %1$s, %3$*4$d|\n", "world", "hello", 7, 4);
    _printfieee("ieee: %f %E %g\n", __builtin_inf(), __builtin_nan(""), -__builtin_inf());
    printf("ansi F: [%F]\n", 1.0);
    _printfieee("ieee F: [%F]\n", 1.0);
    printf("%.30f\n", 0.1);
    printf("%Lf %Le\n", 1.5L, 2.25L);
    __ms_ld = 1;
    {
        /* The compiler checks formats against C's types; this one is
           meant: with __ms_ld a long double argument is a double. */
        const char *volatile ms_format = "ms_ld: %Lf\n";
        printf(ms_format, 2.5);
    }
    __ms_ld = 0;
    printf("texts: %s %s %s %s %s %s\n", _NAN_STR, _LC_NAN_STR, _INFINITY_STR, _LC_INFINITY_STR, _INF_STR,
           _LC_INF_STR);
    fprintf(stderr, "to stderr %d\n", -1);

    n = sprintf(buffer, "%08.3f|%+d|%#o", -3.5, 5, 8);
    printf("sprintf: %s (%d)\n", buffer, n);
    {
        /* Cut short on purpose: the length of the whole output comes back. */
        const char *volatile cut_format = "%s";
        n = snprintf(buffer, 6, cut_format, "truncated");
    }
    printf("snprintf: %s (%d)\n", buffer, n);

    wchar_t wide[32];
    n = swprintf(wide, 32, L"%ls=%d", L"wide", 12);
    printf("swprintf: %ls (%d)\n", wide, n);
    n = swprintf(wide, 4, L"abcd");
    printf("swprintf bounded: %d %ls\n", n, wide);

    int a = 0, b = 0;
    char word[16];
    double d = 0;
    n = sscanf("12 abc 2.5e1 0x1f", "%d %15s %lf %i", &a, word, &d, &b);
    printf("sscanf: %d %d %s %g %d\n", n, a, word, d, b);
    n = _sscanfieee("-inf", "%lf", &d);
    printf("_sscanfieee: %d %f\n", n, d);

    n = scanf("%d %15s %lf", &a, word, &d);
    printf("scanf: %d %d %s %g\n", n, a, word, d);
    n = scanf("%d", &a);
    printf("scanf at the end: %d\n", n);

    FILE *f = fopen("format_printf.tmp", "w+");
    if (f != NULL) {
        fprintf(f, "7 8.5 name\n");
        rewind(f);
        float x = 0;
        n = fscanf(f, "%d %f %15s", &a, &x, word);
        printf("fscanf: %d %d %g %s\n", n, a, x, word);
        fclose(f);
    }
    return 0;
}
