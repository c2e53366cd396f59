/* A read-only file as a program meets it, whoever runs it (the superuser
   too): it is not written, truncated, replaced or deleted until the
   attribute is cleared, and the access check says so. */
#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <sys/stat.h>

static void show(const char *what, int result) {
    printf("%s: %d errno %d\n", what, result < 0 ? -1 : 0, result < 0 ? errno : 0);
}

int main(void) {
    const char *path = "D:\\ro.txt";
    int fd = _creat(path, S_IREAD | S_IWRITE);
    if (fd < 0 || _write(fd, "keep", 4) != 4 || _close(fd) != 0) return 1;
    show("chmod read-only", _chmod(path, S_IREAD));
    errno = 0;
    show("creat", fd = _creat(path, S_IREAD | S_IWRITE));
    if (fd >= 0) _close(fd);
    show("open write", fd = _open(path, O_WRONLY));
    if (fd >= 0) _close(fd);
    show("open truncate", fd = _open(path, O_RDWR | O_TRUNC));
    if (fd >= 0) _close(fd);
    FILE *f = fopen(path, "w");
    printf("fopen w: %s\n", f == NULL ? "null" : "opened");
    if (f != NULL) fclose(f);
    show("access write", _access(path, 2));
    show("access read", _access(path, 4));
    show("access both", _access(path, 6));
    show("remove", remove(path));
    fd = _open(path, O_RDONLY);
    show("open read", fd);
    printf("length: %ld\n", fd >= 0 ? _filelength(fd) : -1L);
    if (fd >= 0) _close(fd);
    show("chmod writable", _chmod(path, S_IREAD | S_IWRITE));
    show("access write", _access(path, 2));
    show("remove", remove(path));
    return 0;
}
