#ifndef _VRX_STDIO_H
#define _VRX_STDIO_H
#include <stddef.h>
#ifdef __cplusplus
extern "C" {
#endif

#include <_vrx/stdio_records.h>

/* The stream record (140 bytes) and a stream position.  Programs use them
   only through the functions below. */
typedef _FILE FILE;
typedef _FPOS_T fpos_t;

#define EOF (-1)
#define BUFSIZ 4096
#define FOPEN_MAX 20
#define FILENAME_MAX 260
#define L_tmpnam 260
#define TMP_MAX 32767
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2
#define _IOFBF 1
#define _IOLBF 2
#define _IONBF 3

extern FILE *stdin;
extern FILE *stdout;
extern FILE *stderr;
#define stdin stdin
#define stdout stdout
#define stderr stderr

/* Opening, buffering, flushing and closing. */
FILE *fopen(const char *name, const char *mode);
FILE *freopen(const char *name, const char *mode, FILE *stream);
FILE *_fdopen(int handle, const char *mode);
int fclose(FILE *stream);
int _fcloseall(void);
int fflush(FILE *stream);
int _flushall(void);
int _fileno(FILE *stream);
int setvbuf(FILE *stream, char *buffer, int mode, size_t size);
void setbuf(FILE *stream, char *buffer);

/* Characters, lines and blocks. */
int fgetc(FILE *stream);
int getc(FILE *stream);
int _fgetchar(void);
int getchar(void);
int fputc(int c, FILE *stream);
int putc(int c, FILE *stream);
int _fputchar(int c);
int putchar(int c);
int ungetc(int c, FILE *stream);
char *fgets(char *s, int n, FILE *stream);
/* gets cannot be told the size of its buffer; fgets can. */
char *gets(char *s);
int fputs(const char *s, FILE *stream);
int puts(const char *s);
size_t fread(void *data, size_t size, size_t count, FILE *stream);
size_t fwrite(const void *data, size_t size, size_t count, FILE *stream);

/* Positions and indicators. */
int fseek(FILE *stream, long offset, int origin);
long ftell(FILE *stream);
void rewind(FILE *stream);
int fgetpos(FILE *stream, fpos_t *position);
int fsetpos(FILE *stream, const fpos_t *position);
int feof(FILE *stream);
int ferror(FILE *stream);
void clearerr(FILE *stream);
void perror(const char *s);

/* Wide characters on streams: a single byte, or a lead byte times 256 plus
   its trail byte. */
#ifndef _VRX_WINT_T
#define _VRX_WINT_T
typedef unsigned int wint_t;
#endif
#ifndef WEOF
#define WEOF ((wint_t)-1)
#endif
wint_t fgetwc(FILE *stream);
wint_t getwc(FILE *stream);
wint_t getwchar(void);
wint_t fputwc(wint_t wc, FILE *stream);
wint_t putwc(wint_t wc, FILE *stream);
wint_t putwchar(wint_t wc);
wint_t ungetwc(wint_t wc, FILE *stream);
wchar_t *fgetws(wchar_t *s, int n, FILE *stream);
int fputws(const wchar_t *s, FILE *stream);
int fwide(FILE *stream, int mode);

/* Names without the leading underscore. */
#define fileno _fileno
#define fdopen _fdopen
#define fcloseall _fcloseall
#define flushall _flushall
#define fgetchar _fgetchar
#define fputchar _fputchar

#ifdef __cplusplus
}
#endif
#endif
