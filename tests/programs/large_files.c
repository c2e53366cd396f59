/* A file grows to the largest size a long position gives, 2^31-1 bytes, and
   no further: a write or seek past it fails and changes nothing.  The file
   is sparse, so no disk space is used. */
#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <sys/stat.h>

static void show(const char *what, long result) {
    printf("%s: %ld errno %d\n", what, result, result < 0 ? errno : 0);
    errno = 0;
}

int main(void) {
    int fd = _open("D:\\big", O_RDWR | O_CREAT | O_BINARY, S_IREAD | S_IWRITE);
    if (fd < 0) return 1;
    show("seek last byte", _lseek(fd, 0x7ffffffeL, SEEK_SET));
    show("write last byte", _write(fd, "y", 1));
    show("length", _filelength(fd));
    show("tell", _tell(fd));
    show("write past", _write(fd, "z", 1));
    show("length", _filelength(fd));
    show("seek back", _lseek(fd, 0x7ffffff0L, SEEK_SET));
    show("write across", _write(fd, "0123456789abcdefg", 17));
    show("length", _filelength(fd));
    show("seek past end", _lseek(fd, 1, SEEK_END));
    printf("doserrno %lu\n", _doserrno);
    show("tell", _tell(fd));
    show("chsize smaller", _chsize(fd, 10));
    show("length", _filelength(fd));
    _close(fd);
    show("remove", remove("D:\\big"));
    return 0;
}
