/* The formatted conversions take the decimal point, the thousands
   separator and the grouping from the current locale at each call: German
   (a module of build/locale, found through LOCPATH), then C again. */
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>

static void show(const char *name) {
    double parsed = strtod("2,5", NULL);
    double scanned = 0;
    int fields = sscanf("3,75", "%lf", &scanned);
    printf("%s: %'d|%'.2f|%g|%e strtod(\"2,5\") %g sscanf(\"3,75\") %d %g\n", name, 1234567, 1234567.5, 0.25, 1.5,
           parsed, fields, scanned);
}

int main(void) {
    show("C");
    if (setlocale(LC_ALL, "de_DE") == NULL) {
        printf("de_DE is not there\n");
        return 1;
    }
    show("de_DE");
    setlocale(LC_NUMERIC, "C");
    show("C numeric");
    return 0;
}
