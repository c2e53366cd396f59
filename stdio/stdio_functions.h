// The stream functions programs call (include/stdio.h), for the library's
// own code and the unit tests.
#ifndef VRX_STDIO_STDIO_FUNCTIONS_H
#define VRX_STDIO_STDIO_FUNCTIONS_H

#include <cstddef>

#include "stdio/stream.h"

namespace vrx {

FILE *fopen(const char *name, const char *mode);
FILE *freopen(const char *name, const char *mode, FILE *f);
FILE *_fdopen(int handle, const char *mode);
int fclose(FILE *f);
int _fcloseall();
int fflush(FILE *f);
int _flushall();
int _fileno(FILE *f);
int setvbuf(FILE *f, char *buf, int mode, std::size_t size);
void setbuf(FILE *f, char *buf);

// Reading right after a write fails with errno 28 and sets the error bit; later reads then fail
// with errno 8.
int fgetc(FILE *f);
int getc(FILE *f);
int _fgetchar();
int getchar();
// Writing right after a read fails with errno 41 unless that read met end of file, when the
// read-ahead is discarded first.
int fputc(int c, FILE *f);
int putc(int c, FILE *f);
int _fputchar(int c);
int putchar(int c);
// Two bytes can wait at once: after pushing 'a' then 'b', reads give 'b', then 'a'. A third push
// fails with errno 31 but leaves the error bit clear.
int ungetc(int c, FILE *f);
char *fgets(char *s, int n, FILE *f);
char *gets(char *s);
int fputs(const char *s, FILE *f);
int puts(const char *s);
std::size_t fread(void *data, std::size_t size, std::size_t count, FILE *f);
std::size_t fwrite(const void *data, std::size_t size, std::size_t count, FILE *f);

// Positioning is refused with errno 8 while the error bit is set, and with errno 19 on a device.
int fseek(FILE *f, long offset, int origin);
long ftell(FILE *f);
void rewind(FILE *f);
int fgetpos(FILE *f, StreamPosition *pos);
int fsetpos(FILE *f, const StreamPosition *pos);
int feof(FILE *f);
int ferror(FILE *f);
void clearerr(FILE *f);
void perror(const char *s);

// Removing and renaming, for memory files and disk files alike.
int remove(const char *path);
int _unlink(const char *path);
int rename(const char *old_name, const char *new_name);

unsigned fgetwc(FILE *f);
unsigned getwc(FILE *f);
unsigned getwchar();
// A wide character takes one byte, or a lead and a nonzero trail byte; other values give errno 52.
unsigned fputwc(unsigned wc, FILE *f);
unsigned putwc(unsigned wc, FILE *f);
unsigned putwchar(unsigned wc);
unsigned ungetwc(unsigned wc, FILE *f);
char16_t *fgetws(char16_t *s, int n, FILE *f);
int fputws(const char16_t *s, FILE *f);
int fwide(FILE *f, int mode);

}  // namespace vrx

#endif
