/* abort ends the process with exit code 3 and without flushing streams. */
#include <stdio.h>
#include <stdlib.h>

int main(void) {
    fputs("flushed\n", stdout);
    fflush(stdout);
    fputs("lost\n", stdout);
    abort();
}
