/* A file written in text mode and read back in binary and in text mode;
   positions, appending, update, and the same file through the handle
   functions. */
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string.h>

static void put_number(long n) {
    char digits[16];
    int i = 0;
    if (n < 0) {
        putchar('-');
        n = -n;
    }
    /* Digits come out lowest first, so 13 is stored as 3, 1 and printed backwards; do-while gives
       0 its one digit. */
    do digits[i++] = (char)('0' + n % 10); while ((n /= 10) != 0);
    while (i > 0) putchar(digits[--i]);
}

static void show(const char *label, long n) {
    fputs(label, stdout);
    putchar(' ');
    put_number(n);
    putchar('\n');
}

int main(void) {
    FILE *f = fopen("data.txt", "w");
    if (f == NULL) return 1;
    fputs("alpha\nbeta\n", f);
    /* Each line feed counts as CR LF: 7 bytes for alpha and 6 for beta make 13. */
    show("ftell after two lines", ftell(f));
    fclose(f);

    unsigned char bytes[64];
    f = fopen("data.txt", "rb");
    size_t n = fread(bytes, 1, sizeof bytes, f);
    fclose(f);
    show("bytes in the file", (long)n);
    show("carriage returns", (long)(memchr(bytes, '\r', n) != NULL));

    f = fopen("data.txt", "a");
    fputs("gamma\n", f);
    fclose(f);

    f = fopen("data.txt", "r+");
    char line[32];
    fgets(line, sizeof line, f);
    long second = ftell(f);
    show("second line at", second);
    /* Switching an update stream from reading to writing needs a seek, even to the current
       position, here 7. */
    fseek(f, second, SEEK_SET);
    /* Four letters replace four, so the CR LF and the gamma line stay intact. */
    fputs("BETA", f);
    fseek(f, 0, SEEK_SET);
    while (fgets(line, sizeof line, f) != NULL) fputs(line, stdout);
    fclose(f);

    int fd = _open("data.txt", O_RDONLY | O_BINARY);
    /* The 13 bytes plus 7 appended for gamma make 20. */
    show("handle length", _filelength(fd));
    _close(fd);
    return 0;
}
