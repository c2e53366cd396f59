/* Standard input to standard output through the streams, both text mode
   over pipes: carriage returns before line feeds go on input and come back
   on output, a Ctrl-Z ends input from a device, fgets splits long lines. */
#include <stdio.h>
#include <string.h>

int main(void) {
    char line[8];
    int lines = 0;
    while (fgets(line, sizeof line, stdin) != NULL) {
        if (strchr(line, '\n') != NULL) ++lines;
        fputs(line, stdout);
    }
    if (!feof(stdin) || ferror(stdin)) return 1;
    putchar('0' + lines);
    puts(" lines");
    fputs("done\n", stderr);
    return 0;
}
