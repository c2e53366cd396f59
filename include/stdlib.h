#ifndef _VRX_STDLIB_H
#define _VRX_STDLIB_H
#include <stddef.h>
#ifdef __cplusplus
extern "C" {
#endif

#define EXIT_SUCCESS 0
#define EXIT_FAILURE 1

/* exit and atexit come with the program's start-up code. */
void exit(int status) __attribute__((noreturn));
int atexit(void (*routine)(void));
void _exit(int status) __attribute__((noreturn));
void abort(void) __attribute__((noreturn));

char *getenv(const char *name);
/* STRING ("NAME=value", or a bare NAME to remove the entry) becomes the
   entry itself: it is not copied and must stay valid. */
int _putenv(const char *string);
/* Runs COMMAND with the command processor (COMSPEC, else cmd.exe along
   PATH): its exit code; for a null COMMAND, 1 if the processor can run. */
int system(const char *command);

/* Memory of the default heap (malloc.h has the other heap functions). */
void *malloc(size_t size);
void *calloc(size_t count, size_t size);
void *realloc(void *block, size_t size);
void free(void *block);

/* Text to integer and integer to text. */
long strtol(const char *s, char **end, int radix);
unsigned long strtoul(const char *s, char **end, int radix);
long long strtoll(const char *s, char **end, int radix);
unsigned long long strtoull(const char *s, char **end, int radix);
#include <_vrx/wide_integer_functions.h>
int atoi(const char *s);
long atol(const char *s);
long long atoll(const char *s);
char *_itoa(int value, char *buffer, int radix);
char *_ltoa(long value, char *buffer, int radix);
char *_ultoa(unsigned long value, char *buffer, int radix);
char *_lltoa(long long value, char *buffer, int radix);
char *_ulltoa(unsigned long long value, char *buffer, int radix);
void _swab(char *source, char *destination, int count);

/* Text to floating point and floating point to text.  The ieee forms also
   read the words NAN, INFINITY and INF (in any case). */
double strtod(const char *s, char **end);
double _strtodieee(const char *s, char **end);
double atof(const char *s);
double _atofieee(const char *s);
long double strtold(const char *s, char **end);
long double _atold(const char *s);
double wcstod(const wchar_t *s, wchar_t **end);
double _wcstodieee(const wchar_t *s, wchar_t **end);
long double wcstold(const wchar_t *s, wchar_t **end);
char *_ecvt(double value, int digits, int *decimal_point, int *sign);
char *_fcvt(double value, int fraction_digits, int *decimal_point, int *sign);
char *_gcvt(double value, int digits, char *buffer);
extern const char *_NAN_STR, *_LC_NAN_STR;
extern const char *_INFINITY_STR, *_LC_INFINITY_STR;
extern const char *_INF_STR, *_LC_INF_STR;

/* Sorting and searching. */
void qsort(void *base, size_t count, size_t size, int (*compare)(const void *, const void *));
void *bsearch(const void *key, const void *base, size_t count, size_t size,
              int (*compare)(const void *key, const void *element));

/* Random numbers: one sequence per thread. */
#define RAND_MAX 32767
int rand(void);
void srand(unsigned int seed);

/* Arithmetic. */
#include <_vrx/stdlib_records.h>
typedef struct __vrx_div_t div_t;
typedef struct __vrx_ldiv_t ldiv_t;
typedef struct __vrx_lldiv_t lldiv_t;
int abs(int value);
long labs(long value);
long long llabs(long long value);
div_t div(int numerator, int denominator);
ldiv_t ldiv(long numerator, long denominator);
lldiv_t lldiv(long long numerator, long long denominator);

/* Multibyte characters of the current locale. */
extern int _mb_cur_max;
#define MB_CUR_MAX _mb_cur_max
int mblen(const char *s, size_t n);
int mbtowc(wchar_t *pwc, const char *s, size_t n);
int wctomb(char *s, wchar_t wc);
size_t mbstowcs(wchar_t *pwcs, const char *s, size_t n);
size_t wcstombs(char *s, const wchar_t *pwcs, size_t n);
int _csid(const char *s);
int _wcsid(wchar_t wc);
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
#endif
#endif
