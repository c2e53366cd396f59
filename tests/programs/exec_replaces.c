/* exec starts the new program and ends this one at once, without running
   its exit list.  What this program's streams hold is written out before
   the new program starts: the line in its standard output buffer comes
   first, and the new program finds the line written to a file not closed
   yet.  (The streams are in text mode: their lines end with CR LF.) */
#include <process.h>
#include <stdio.h>
#include <stdlib.h>

static void exit_routine(void) { fputs("the exit list ran\n", stdout); }

int main(void) {
    atexit(exit_routine);
    fputs("before exec\n", stdout); /* buffered: standard output is a pipe */
    FILE *f = fopen("note.txt", "w");
    if (f == NULL) return 2;
    fputs("written before exec\n", f);
    _execlp("sh.", "sh", "-c", "echo \"the new program: $0\"; cat note.txt", "x y", (char *)0);
    fputs("exec returned\n", stdout);
    return 1;
}
