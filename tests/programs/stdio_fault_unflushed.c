/* An unhandled access violation ends the process after the fatal exception
   report, without termination processing: what standard output still
   buffers is not written.  Standard error goes to a file (freopen keeps
   handle 2), so the report stays out of the comparison. */
#include <stdio.h>

int main(void) {
    if (freopen("report.txt", "w", stderr) != stderr) return 1;
    fputs("lost with the buffer\n", stdout);
    volatile int *volatile nowhere = 0;
    *nowhere = 1;
    return 0;
}
