/* _beginthread without a start routine is refused before a thread exists;
   the process goes on as if nothing had been asked. */
#include <errno.h>
#include <process.h>
#include <stdio.h>
#include <stddef.h>

int main(void) {
    errno = 0;
    int tid = _beginthread(NULL, NULL, 65536, NULL);
    printf("beginthread: %d errno %d\n", tid, errno);
    puts("still here");
    return 0;
}
