/* A locale name without a code set is looked for under its own module path
   and then under the process code page's module: "de_DE" and "de_DE@euro"
   share the first and differ in the second.  Loading "de_DE" (found
   through its alternative) must not make "de_DE@euro", whose alternative
   does not exist, find the module of "de_DE". */
#include <locale.h>
#include <stdio.h>

static void select_locale(const char *name) {
    const char *result = setlocale(LC_ALL, name);
    printf("%s: %s\n", name, result != NULL ? result : "(null)");
}

int main(void) {
    select_locale("de_DE@euro");
    select_locale("de_DE");
    select_locale("de_DE@euro");
    select_locale("C");
    select_locale("de_DE@euro");
    select_locale("de_DE");
    printf("%s\n", setlocale(LC_ALL, NULL));
    return 0;
}
