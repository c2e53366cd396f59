// The string, memory and utility functions, as the rest of the library
// calls them.  Wide characters are 16-bit units (char16_t); sizes are
// unsigned 32-bit.
#ifndef VRX_STRING_STRING_FUNCTIONS_H
#define VRX_STRING_STRING_FUNCTIONS_H

#include <cstddef>
#include <cstdint>

#include "include/_vrx/stdlib_records.h"
#include "runtime/exported_data.h"

namespace vrx {

using std::size_t;

// Block copies.  _pfmemcpy and _pfmemmove (exported data) start at the
// resolvers; the first call of either resolver picks the pair that suits the
// processor, stores it into both pointers and runs the chosen routine.
using MemcpyFunction = void *(*)(void *, const void *, size_t);
void *memcpy(void *dst, const void *src, size_t n);
void *memmove(void *dst, const void *src, size_t n);
void *_p6memcpy(void *dst, const void *src, size_t n);
void *_p6memmove(void *dst, const void *src, size_t n);
void *memcpy_resolver(void *dst, const void *src, size_t n);
void *memmove_resolver(void *dst, const void *src, size_t n);
// True when the processor has no CPUID or reports 1 as its highest leaf:
// the plain pair is chosen then.
bool copy_choose_plain_pair();

// The debug hook: (address, length) -> address; length -1 means "up to the
// terminator".
using DebugMemHook = void *(*)(void *, size_t);

void *memset(void *dst, int c, size_t n);
// memset without the debug hook, for the library's own clearing and filling.
void fill_bytes(void *dst, int c, size_t n);
void *memccpy(void *dst, const void *src, int c, size_t n);
char *strcpy(char *dst, const char *src);
char *strncpy(char *dst, const char *src, size_t n);
char *strcat(char *dst, const char *src);
char *strncat(char *dst, const char *src, size_t n);

void *memchr(const void *s, int c, size_t n);
char *strchr(const char *s, int c);
char *strrchr(const char *s, int c);
char *strpbrk(const char *s, const char *set);
size_t strspn(const char *s, const char *set);
size_t strcspn(const char *s, const char *set);
char *strstr(const char *s, const char *pattern);
char *strtok(char *s, const char *delimiters);
size_t strlen(const char *s);
char *strdup(const char *s);

int memcmp(const void *a, const void *b, size_t n);
int strcmp(const char *a, const char *b);
int strncmp(const char *a, const char *b, size_t n);
int stricmp(const char *a, const char *b);
int strcmpi(const char *a, const char *b);
int strnicmp(const char *a, const char *b, size_t n);
int memicmp(const void *a, const void *b, size_t n);

char *strlwr(char *s);
char *strupr(char *s);
char *strrev(char *s);
char *strset(char *s, int c);
char *strnset(char *s, int c, size_t n);
void _swab(char *src, char *dst, int n);

char16_t *wmemcpy(char16_t *dst, const char16_t *src, size_t n);
char16_t *wmemmove(char16_t *dst, const char16_t *src, size_t n);
char16_t *wmemset(char16_t *dst, char16_t c, size_t n);
char16_t *wcscpy(char16_t *dst, const char16_t *src);
char16_t *wcsncpy(char16_t *dst, const char16_t *src, size_t n);
char16_t *wcscat(char16_t *dst, const char16_t *src);
char16_t *wcsncat(char16_t *dst, const char16_t *src, size_t n);
char16_t *wmemchr(const char16_t *s, char16_t c, size_t n);
char16_t *wcschr(const char16_t *s, char16_t c);
char16_t *wcsrchr(const char16_t *s, char16_t c);
char16_t *wcspbrk(const char16_t *s, const char16_t *set);
size_t wcsspn(const char16_t *s, const char16_t *set);
size_t wcscspn(const char16_t *s, const char16_t *set);
char16_t *wcsstr(const char16_t *s, const char16_t *pattern);
char16_t *wcswcs(const char16_t *s, const char16_t *pattern);
char16_t *wcstok(char16_t *s, const char16_t *delimiters, char16_t **position);
char16_t *_wcstok_xpg(char16_t *s, const char16_t *delimiters);
int wmemcmp(const char16_t *a, const char16_t *b, size_t n);
int wcscmp(const char16_t *a, const char16_t *b);
int wcsncmp(const char16_t *a, const char16_t *b, size_t n);
int wcsnicmp(const char16_t *a, const char16_t *b, size_t n);
size_t wcslen(const char16_t *s);

long strtol(const char *s, char **end, int radix);
unsigned long strtoul(const char *s, char **end, int radix);
long long strtoll(const char *s, char **end, int radix);
unsigned long long strtoull(const char *s, char **end, int radix);
long wcstol(const char16_t *s, char16_t **end, int radix);
unsigned long wcstoul(const char16_t *s, char16_t **end, int radix);
long long wcstoll(const char16_t *s, char16_t **end, int radix);
unsigned long long wcstoull(const char16_t *s, char16_t **end, int radix);
int atoi(const char *s);
long atol(const char *s);
long long atoll(const char *s);

char *_itoa(int value, char *buffer, int radix);
char *_ltoa(long value, char *buffer, int radix);
char *_ultoa(unsigned long value, char *buffer, int radix);
char *_lltoa(long long value, char *buffer, int radix);
char *_ulltoa(unsigned long long value, char *buffer, int radix);

using CompareFunction = int (*)(const void *, const void *);
void qsort(void *base, size_t count, size_t size, CompareFunction compare);
void *bsearch(const void *key, const void *base, size_t count, size_t size, CompareFunction compare);
void *_lfind(const void *key, const void *base, unsigned *count, unsigned size, CompareFunction compare);
void *_lsearch(const void *key, void *base, unsigned *count, unsigned size, CompareFunction compare);
// The starting state of the pivot generator of the next qsort call (0 to
// 7874); each call starts from this value.
inline constexpr std::uint32_t kQsortPivotSeed = 0;

int rand();
void srand(unsigned seed);
inline constexpr int kRandMax = 32767;

// The public records of stdlib.h (include/_vrx/stdlib_records.h).
using div_t = ::__vrx_div_t;
using ldiv_t = ::__vrx_ldiv_t;
using lldiv_t = ::__vrx_lldiv_t;
static_assert(sizeof(div_t) == 8 && offsetof(div_t, rem) == 4);
static_assert(sizeof(ldiv_t) == 8 && offsetof(ldiv_t, rem) == 4);
static_assert(sizeof(lldiv_t) == 16 && offsetof(lldiv_t, rem) == 8);

int abs(int v);
long labs(long v);
long long llabs(long long v);
div_t div(int a, int b);
ldiv_t ldiv(long a, long b);
lldiv_t lldiv(long long a, long long b);

}  // namespace vrx

// Exported data of the string functions (string/exported_data.cpp): the block
// copy routines the library uses, and the debug hook that some string
// functions call after writing.
VRX_DECLARE_EXPORTED_DATA(vrx::MemcpyFunction, _pfmemcpy);
VRX_DECLARE_EXPORTED_DATA(vrx::MemcpyFunction, _pfmemmove);
VRX_DECLARE_EXPORTED_DATA(vrx::DebugMemHook, _debug_mem_ptr);

#endif
