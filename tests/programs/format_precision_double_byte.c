/* printf's "%.Ns" in code page 932 (a module of build/locale, found
   through LOCPATH): a precision that ends between the two bytes of a
   double-byte character leaves that character out instead of printing its
   lead byte alone.  The bytes are printed in hexadecimal so that the
   expected output is plain. */
#include <locale.h>
#include <stdio.h>

static void show(const char *label, const char *s, int n) {
    printf("%s (%d):", label, n);
    for (; *s != '\0'; ++s) printf(" %02X", (unsigned char)*s);
    printf("\n");
}

int main(void) {
    if (setlocale(LC_ALL, "ja_JP.QMT-932") == NULL) {
        printf("ja_JP is not there\n");
        return 1;
    }
    /* Formats and texts reached through volatile pointers: the compiler
       would count the bytes by C's rules. */
    const char *volatile nihon = "\x93\xfa\x96\x7b"; /* two double-byte characters */
    const char *volatile mixed = "a\x93\xfa";
    const char *volatile format;
    char out[32];
    format = "%.3s";
    int n = sprintf(out, format, nihon);
    show(format, out, n);
    format = "%.1s";
    n = sprintf(out, format, nihon);
    show(format, out, n);
    format = "%.4s";
    n = sprintf(out, format, nihon);
    show(format, out, n);
    format = "%-4.3s|";
    n = sprintf(out, format, nihon);
    show(format, out, n);
    format = "%.2s";
    n = sprintf(out, format, mixed);
    show(format, out, n);
    format = "%.*s";
    n = snprintf(out, sizeof out, format, 2, mixed);
    show(format, out, n);
    return 0;
}
