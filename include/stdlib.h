/* stdlib: general utilities. */
#ifndef _VRX_STDLIB_H
#define _VRX_STDLIB_H
#include <_vrx/features.h>
#define __VRX_NEED_WCHAR_T
#include <_vrx/size_t.h>
#include <_vrx/null.h>
#ifdef __cplusplus
extern "C" {
#endif

#define EXIT_SUCCESS 0
#define EXIT_FAILURE 1

/* exit and atexit come with the program's start-up code. */
void exit(int __status) __attribute__((__noreturn__));
int atexit(void (*__routine)(void));
/* Ends the process at once: no exit routine runs and buffered output is
   not written. */
void _exit(int __status) __attribute__((__noreturn__));
#if __VRX_C99
static __inline__ __attribute__((__noreturn__)) void _Exit(int __status) { _exit(__status); }
#endif
void abort(void) __attribute__((__noreturn__));

char *getenv(const char *__name);
/* STRING ("NAME=value", or a bare NAME to remove the entry) becomes the
   entry itself: it is not copied and must stay valid. */
int _putenv(const char *__string);
/* Runs COMMAND with the command processor (COMSPEC, else cmd.exe along
   PATH): its exit code; for a null COMMAND, 1 if the processor can run. */
int system(const char *__command);

/* Memory of the default heap (malloc.h has the other heap functions). */
void *malloc(size_t __size);
void *calloc(size_t __count, size_t __size);
void *realloc(void *__block, size_t __size);
void free(void *__block);

/* Text to integer and integer to text. */
long strtol(const char *__s, char **__end, int __radix);
unsigned long strtoul(const char *__s, char **__end, int __radix);
#if __VRX_C99
__extension__ long long strtoll(const char *__s, char **__end, int __radix);
__extension__ unsigned long long strtoull(const char *__s, char **__end, int __radix);
#endif
#if __VRX_EXTENSIONS
/* wchar.h's conversions of wide text, declared here too outside the
   strict modes. */
#include <_vrx/wide_integer_functions.h>
#endif
int atoi(const char *__s);
long atol(const char *__s);
#if __VRX_C99
__extension__ long long atoll(const char *__s);
#endif
char *_itoa(int __value, char *__buffer, int __radix);
char *_ltoa(long __value, char *__buffer, int __radix);
char *_ultoa(unsigned long __value, char *__buffer, int __radix);
__extension__ char *_lltoa(long long __value, char *__buffer, int __radix);
__extension__ char *_ulltoa(unsigned long long __value, char *__buffer, int __radix);
void _swab(char *__source, char *__destination, int __count);

/* Text to floating point and floating point to text.  The ieee forms also
   read the words NAN, INFINITY and INF (in any case). */
double strtod(const char *__s, char **__end);
double _strtodieee(const char *__s, char **__end);
double atof(const char *__s);
double _atofieee(const char *__s);
long double strtold(const char *__s, char **__end);
long double _atold(const char *__s);
double _wcstodieee(const wchar_t *__s, wchar_t **__end);
char *_ecvt(double __value, int __digits, int *__decimal_point, int *__sign);
char *_fcvt(double __value, int __fraction_digits, int *__decimal_point, int *__sign);
char *_gcvt(double __value, int __digits, char *__buffer);
extern const char *_NAN_STR, *_LC_NAN_STR;
extern const char *_INFINITY_STR, *_LC_INFINITY_STR;
extern const char *_INF_STR, *_LC_INF_STR;

/* Sorting and searching. */
void qsort(void *__base, size_t __count, size_t __size, int (*__compare)(const void *, const void *));
void *bsearch(const void *__key, const void *__base, size_t __count, size_t __size,
              int (*__compare)(const void *, const void *));

/* Random numbers: one sequence per thread. */
#define RAND_MAX 32767
int rand(void);
void srand(unsigned int __seed);

/* Arithmetic. */
#include <_vrx/stdlib_records.h>
typedef struct __vrx_div_t div_t;
typedef struct __vrx_ldiv_t ldiv_t;
int abs(int __value);
long labs(long __value);
div_t div(int __numerator, int __denominator);
ldiv_t ldiv(long __numerator, long __denominator);
#if __VRX_C99
__extension__ typedef struct __vrx_lldiv_t lldiv_t;
__extension__ long long llabs(long long __value);
__extension__ lldiv_t lldiv(long long __numerator, long long __denominator);
#endif

/* Multibyte characters of the current locale: MB_CUR_MAX is the longest
   character of its code page, in bytes. */
extern int _mb_cur_max;
#define MB_CUR_MAX ((size_t)_mb_cur_max)
int mblen(const char *__s, size_t __n);
int mbtowc(wchar_t *__pwc, const char *__s, size_t __n);
int wctomb(char *__s, wchar_t __wc);
size_t mbstowcs(wchar_t *__pwcs, const char *__s, size_t __n);
size_t wcstombs(char *__s, const wchar_t *__pwcs, size_t __n);
int _csid(const char *__s);
int _wcsid(wchar_t __wc);
/* Paths: the largest path and parts of one, each with its zero. */
#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256
/* A null buffer gets a new one of _MAX_PATH bytes from malloc. */
char *_fullpath(char *__buffer, const char *__path, size_t __size);
void _makepath(char *__path, const char *__drive, const char *__dir, const char *__name, const char *__ext);
void _splitpath(const char *__path, char *__drive, char *__dir, char *__name, char *__ext);
void _searchenv(const char *__name, const char *__variable, char *__result);

extern char **_environ;
extern unsigned char _osmajor;
extern unsigned char _osminor;
extern unsigned char _osmode;

#ifdef __cplusplus
}

/* The overloads C++ adds, so that abs of a long long is not cut to int
   (left out for the library's check of the C declarations). */
#ifndef __VRX_C_DECLARATIONS_ONLY
extern "C++" {
inline long abs(long __value) { return labs(__value); }
inline ldiv_t div(long __numerator, long __denominator) { return ldiv(__numerator, __denominator); }
#if __VRX_C99
inline long long abs(long long __value) { return llabs(__value); }
inline lldiv_t div(long long __numerator, long long __denominator) { return lldiv(__numerator, __denominator); }
#endif
}
#endif
#endif
#endif
