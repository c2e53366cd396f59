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
FILE *fopen(const char *__name, const char *__mode);
FILE *freopen(const char *__name, const char *__mode, FILE *__stream);
FILE *_fdopen(int __handle, const char *__mode);
int fclose(FILE *__stream);
int _fcloseall(void);
int fflush(FILE *__stream);
int _flushall(void);
int _fileno(FILE *__stream);
int setvbuf(FILE *__stream, char *__buffer, int __mode, size_t __size);
void setbuf(FILE *__stream, char *__buffer);

/* Characters, lines and blocks. */
int fgetc(FILE *__stream);
int getc(FILE *__stream);
int _fgetchar(void);
int getchar(void);
int fputc(int __c, FILE *__stream);
int putc(int __c, FILE *__stream);
int _fputchar(int __c);
int putchar(int __c);
int ungetc(int __c, FILE *__stream);
char *fgets(char *__s, int __n, FILE *__stream);
/* gets cannot be told the size of its buffer; fgets can. */
char *gets(char *__s);
int fputs(const char *__s, FILE *__stream);
int puts(const char *__s);
size_t fread(void *__data, size_t __size, size_t __count, FILE *__stream);
size_t fwrite(const void *__data, size_t __size, size_t __count, FILE *__stream);

/* Positions and indicators. */
int fseek(FILE *__stream, long __offset, int __origin);
long ftell(FILE *__stream);
void rewind(FILE *__stream);
int fgetpos(FILE *__stream, fpos_t *__position);
int fsetpos(FILE *__stream, const fpos_t *__position);
int feof(FILE *__stream);
int ferror(FILE *__stream);
void clearerr(FILE *__stream);
void perror(const char *__s);

/* Temporary files: names of the form directory, three hexadecimal digits of
   the process, five of a counter and ".CTN" (tmpnam) or ".CTF" (tmpfile);
   _tempnam's name (from malloc) ends in ".C2T".  TMP names the directory. */
char *tmpnam(char *__buffer);
char *_tempnam(const char *__directory, const char *__prefix);
FILE *tmpfile(void);
int _rmtmp(void);
#define tempnam _tempnam
#define rmtmp _rmtmp

/* Wide characters on streams: a single byte, or a lead byte times 256 plus
   its trail byte. */
#ifndef _VRX_WINT_T
#define _VRX_WINT_T
typedef unsigned int wint_t;
#endif
#ifndef WEOF
#define WEOF ((wint_t)-1)
#endif
wint_t fgetwc(FILE *__stream);
wint_t getwc(FILE *__stream);
wint_t getwchar(void);
wint_t fputwc(wint_t __wc, FILE *__stream);
wint_t putwc(wint_t __wc, FILE *__stream);
wint_t putwchar(wint_t __wc);
wint_t ungetwc(wint_t __wc, FILE *__stream);
wchar_t *fgetws(wchar_t *__s, int __n, FILE *__stream);
int fputws(const wchar_t *__s, FILE *__stream);
int fwide(FILE *__stream, int __mode);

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
