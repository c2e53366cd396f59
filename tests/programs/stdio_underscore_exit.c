/* _exit ends the process without termination processing: what is still in
   the buffer of standard output is not written. */
#include <stdio.h>
#include <stdlib.h>

int main(void) {
    fputs("written\n", stdout);
    fflush(stdout);
    fputs("never written\n", stdout);
    _exit(5);
}
