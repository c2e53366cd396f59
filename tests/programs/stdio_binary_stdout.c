/* freopen with an empty name switches standard output to binary mode in
   place: handle 1 stays, line feeds are no longer doubled. */
#include <stdio.h>

int main(void) {
    fputs("text\n", stdout);
    if (freopen("", "wb", stdout) != stdout) return 1;
    if (_fileno(stdout) != 1) return 2;
    fputs("binary\n", stdout);
    if (freopen("", "r", stdout) != NULL) return 3;
    return 0;
}
