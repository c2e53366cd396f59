/* Portable C builds against stdio.h and the handle headers unchanged, even
   with macros of common names defined first: the headers use no name that
   a program may take. */
#define buffer 1
#define next 2
#define text 3
#define handle 4
#define flags 5
#define position 6
#define count 7
#define kind 8
#define status 9
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <stdio.h>
#include <sys/stat.h>

int main(void) {
    FILE *f = fopen("x.txt", "w");
    fpos_t p;
    if (f == NULL || fgetpos(f, &p) != 0) return 1;
    fputs("hi\n", f);
    fclose(f);
    int fd = _sopen("x.txt", O_RDONLY | O_BINARY, SH_DENYNO, S_IREAD);
    char b[8];
    int n = _read(fd, b, sizeof b);
    _close(fd);
    if (n != 4 || BUFSIZ != 4096 || EOF != -1 || SEEK_END != 2 || FILENAME_MAX != 260) return 2;
    puts("ok");
    return 0;
}
