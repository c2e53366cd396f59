/* perror writes the caller's prefix and the text of errno on standard
   error, which is text mode and line buffered. */
#include <errno.h>
#include <stdio.h>

int main(void) {
    errno = 13;
    perror("open");
    perror("");
    perror(NULL);
    return errno == 13 ? 0 : 1;
}
