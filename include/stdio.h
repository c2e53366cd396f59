#ifndef _VRX_STDIO_H
#define _VRX_STDIO_H
#include <_vrx/features.h>
#if __VRX_EXTENSIONS
/* The wide stream functions below take wchar_t. */
#define __VRX_NEED_WCHAR_T
#endif
#include <_vrx/size_t.h>
#include <_vrx/null.h>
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

/* Files by name, memory files and disk files alike.  _MemoryFileUsed is 1:
   fopen's "type=memory" makes files in memory. */
int remove(const char *__name);
int _unlink(const char *__name);
int rename(const char *__old_name, const char *__new_name);
extern const int _MemoryFileUsed;

/* Temporary files: names of the form directory, three hexadecimal digits of
   the process, five of a counter and ".CTN" (tmpnam) or ".CTF" (tmpfile);
   _tempnam's name (from malloc) ends in ".C2T".  TMP names the directory. */
char *tmpnam(char *__buffer);
char *_tempnam(const char *__directory, const char *__prefix);
FILE *tmpfile(void);
int _rmtmp(void);

/* The wide-character stream functions belong to wchar.h; the library
   declares them here too outside the strict modes. */
#if __VRX_EXTENSIONS
#include <_vrx/wide_stream_functions.h>
#endif

/* Names without the leading underscore, each the same function under the
   other name (a declaration, not a macro, so that a structure member or a
   local function of the same name is not renamed): fileno, fdopen and
   tempnam are POSIX names, the others the library's own. */
#if __VRX_POSIX
int fileno(FILE *__stream) __asm__("_fileno");
FILE *fdopen(int __handle, const char *__mode) __asm__("_fdopen");
char *tempnam(const char *__directory, const char *__prefix) __asm__("_tempnam");
#endif
#if __VRX_EXTENSIONS
int fcloseall(void) __asm__("_fcloseall");
int flushall(void) __asm__("_flushall");
int fgetchar(void) __asm__("_fgetchar");
int fputchar(int __c) __asm__("_fputchar");
int rmtmp(void) __asm__("_rmtmp");
#endif

/* ---- Formatted output and input: the printf and scanf families. ----
   The plain names are the standard dialect; the ...ieee forms print and
   read NaN and infinity as words and know '%F'.  The va_list parameters
   are written as the compiler's own type, so that this header does not
   define the names of <stdarg.h>. */

int printf(const char *, ...);
int vprintf(const char *, __builtin_va_list);
int _printfansi(const char *, ...);
int _printfieee(const char *, ...);
int _vprintfieee(const char *, __builtin_va_list);
int fprintf(FILE *, const char *, ...);
int vfprintf(FILE *, const char *, __builtin_va_list);
int _fprintfansi(FILE *, const char *, ...);
int _fprintfieee(FILE *, const char *, ...);
int _vfprintfieee(FILE *, const char *, __builtin_va_list);
int sprintf(char *, const char *, ...);
int vsprintf(char *, const char *, __builtin_va_list);
int _sprintfansi(char *, const char *, ...);
int _sprintfieee(char *, const char *, ...);
int _vsprintfieee(char *, const char *, __builtin_va_list);
int snprintf(char *, size_t, const char *, ...);
int vsnprintf(char *, size_t, const char *, __builtin_va_list);

int scanf(const char *, ...);
int _scanfansi(const char *, ...);
int _scanfieee(const char *, ...);
int fscanf(FILE *, const char *, ...);
int _fscanfansi(FILE *, const char *, ...);
int _fscanfieee(FILE *, const char *, ...);
int sscanf(const char *, const char *, ...);
int _sscanfansi(const char *, const char *, ...);
int _sscanfieee(const char *, const char *, ...);
/* ---- End of the printf and scanf families. ---- */

#ifdef __cplusplus
}
#endif
#endif
