/* The default action of SIGTERM ends the process with exit code 99 through
   termination processing: what standard output still buffers is written. */
#include <signal.h>
#include <stdio.h>

int main(void) {
    fputs("buffered before the signal\n", stdout);
    raise(SIGTERM);
    fputs("not reached\n", stdout);
    return 0;
}
