/* A program that reads a stream record through stdio.h sees the library's
   fields: the standard streams' handles, access, buffering and place in the
   stream list, and a stream's state as the functions change it.  Built as
   PIE and as -no-pie: stdin, stdout and stderr are the library's. */
#include <stddef.h>
#include <stdio.h>
#include <vrx_runtime.h>

int main(void) {
    int ok = sizeof(FILE) == 140 && offsetof(FILE, _handle) == 64 && offsetof(FILE, _buffering) == 112 &&
             sizeof(fpos_t) == 8;
    ok = ok && stdin->_handle == 0 && stdout->_handle == 1 && stderr->_handle == 2;
    ok = ok && stdin->_access == 1 && stdout->_access == 2 && stderr->_access == 2;
    ok = ok && stderr->_buffering == _IOLBF && stdin->_text == 1 && (stdout->_flags & 0x20) != 0;
    /* The list runs error, output, input. */
    ok = ok && _PGLOBAL_PTR->stream_list == stderr && stderr->_next == stdout && stdout->_next == stdin;
    puts(ok ? "standard streams" : "standard streams wrong");

    FILE *f = fopen("layout.txt", "w+");
    ok = f != NULL && _PGLOBAL_PTR->stream_list == f && f->_next == stderr;
    fputs("abc", f);
    ok = ok && f->_last_op == 2 && f->_held == 3;
    fgetc(f); /* a read right after a write fails and sets the error bit */
    ok = ok && (f->_status & 2) != 0 && ferror(f) != 0;
    fclose(f);
    puts(ok ? "stream fields" : "stream fields wrong");
    return 0;
}
