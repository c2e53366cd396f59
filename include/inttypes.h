/*
 * Supplies the printf and scanf conversion strings for the stdint.h integer types, and absolute
 * value, division and string conversion for the greatest-width types. The strings are literals for
 * the compiler to join to a format: "%" PRId64 becomes "%lld". The functions are static inline, so
 * each source file that includes the header gets its own copies. The four string conversions only
 * forward to the library's long long functions, while imaxabs and imaxdiv compute their results in
 * place.
 */
#ifndef _VRX_INTTYPES_H
#define _VRX_INTTYPES_H
#include <stdint.h>
#define __VRX_NEED_WCHAR_T
#include <_vrx/size_t.h>

/* Conversion specifiers of the exact-width, least, fast, greatest-width and
   pointer-sized integers: int32_t is int, int64_t long long, the fast types
   of 16 and 32 bits are int. */
#define PRId8 "d"
/* A narrow argument reaches printf already promoted to int, so no hh or h is needed: an int8_t of
   -5 arrives as the int -5. */
#define PRIdLEAST8 "d"
#define PRIdFAST8 "d"
#define PRId16 "d"
#define PRIdLEAST16 "d"
#define PRIdFAST16 "d"
#define PRId32 "d"
#define PRIdLEAST32 "d"
#define PRIdFAST32 "d"
#define PRId64 "lld"
#define PRIdLEAST64 "lld"
#define PRIdFAST64 "lld"
#define PRIdMAX "lld"
#define PRIdPTR "d"
#define PRIi8 "i"
#define PRIiLEAST8 "i"
#define PRIiFAST8 "i"
#define PRIi16 "i"
#define PRIiLEAST16 "i"
#define PRIiFAST16 "i"
#define PRIi32 "i"
#define PRIiLEAST32 "i"
#define PRIiFAST32 "i"
#define PRIi64 "lli"
#define PRIiLEAST64 "lli"
#define PRIiFAST64 "lli"
#define PRIiMAX "lli"
#define PRIiPTR "i"
#define PRIo8 "o"
#define PRIoLEAST8 "o"
#define PRIoFAST8 "o"
#define PRIo16 "o"
#define PRIoLEAST16 "o"
#define PRIoFAST16 "o"
#define PRIo32 "o"
#define PRIoLEAST32 "o"
#define PRIoFAST32 "o"
#define PRIo64 "llo"
#define PRIoLEAST64 "llo"
#define PRIoFAST64 "llo"
#define PRIoMAX "llo"
#define PRIoPTR "o"
#define PRIu8 "u"
#define PRIuLEAST8 "u"
#define PRIuFAST8 "u"
#define PRIu16 "u"
#define PRIuLEAST16 "u"
#define PRIuFAST16 "u"
#define PRIu32 "u"
#define PRIuLEAST32 "u"
#define PRIuFAST32 "u"
#define PRIu64 "llu"
#define PRIuLEAST64 "llu"
#define PRIuFAST64 "llu"
#define PRIuMAX "llu"
#define PRIuPTR "u"
/* A negative narrow value is sign-extended by the promotion, so an int8_t of -1 prints as ffffffff
   unless it is first cast to uint8_t. */
#define PRIx8 "x"
#define PRIxLEAST8 "x"
#define PRIxFAST8 "x"
#define PRIx16 "x"
#define PRIxLEAST16 "x"
#define PRIxFAST16 "x"
#define PRIx32 "x"
#define PRIxLEAST32 "x"
#define PRIxFAST32 "x"
#define PRIx64 "llx"
#define PRIxLEAST64 "llx"
#define PRIxFAST64 "llx"
#define PRIxMAX "llx"
#define PRIxPTR "x"
#define PRIX8 "X"
#define PRIXLEAST8 "X"
#define PRIXFAST8 "X"
#define PRIX16 "X"
#define PRIXLEAST16 "X"
#define PRIXFAST16 "X"
#define PRIX32 "X"
#define PRIXLEAST32 "X"
#define PRIXFAST32 "X"
#define PRIX64 "llX"
#define PRIXLEAST64 "llX"
#define PRIXFAST64 "llX"
#define PRIXMAX "llX"
#define PRIXPTR "X"
/* scanf stores through a pointer, so here the length must match the object: a plain d would write
   four bytes into a one-byte int8_t and overwrite its neighbours. */
#define SCNd8 "hhd"
#define SCNdLEAST8 "hhd"
#define SCNdFAST8 "hhd"
#define SCNd16 "hd"
#define SCNdLEAST16 "hd"
/* int_fast16_t is int, unlike the other two 16-bit types, so it takes no h; hd would set only two
   of its four bytes. */
#define SCNdFAST16 "d"
#define SCNd32 "d"
#define SCNdLEAST32 "d"
#define SCNdFAST32 "d"
#define SCNd64 "lld"
#define SCNdLEAST64 "lld"
#define SCNdFAST64 "lld"
#define SCNdMAX "lld"
#define SCNdPTR "d"
#define SCNi8 "hhi"
#define SCNiLEAST8 "hhi"
#define SCNiFAST8 "hhi"
#define SCNi16 "hi"
#define SCNiLEAST16 "hi"
#define SCNiFAST16 "i"
#define SCNi32 "i"
#define SCNiLEAST32 "i"
#define SCNiFAST32 "i"
#define SCNi64 "lli"
#define SCNiLEAST64 "lli"
#define SCNiFAST64 "lli"
#define SCNiMAX "lli"
#define SCNiPTR "i"
#define SCNo8 "hho"
#define SCNoLEAST8 "hho"
#define SCNoFAST8 "hho"
#define SCNo16 "ho"
#define SCNoLEAST16 "ho"
#define SCNoFAST16 "o"
#define SCNo32 "o"
#define SCNoLEAST32 "o"
#define SCNoFAST32 "o"
#define SCNo64 "llo"
#define SCNoLEAST64 "llo"
#define SCNoFAST64 "llo"
#define SCNoMAX "llo"
#define SCNoPTR "o"
#define SCNu8 "hhu"
#define SCNuLEAST8 "hhu"
#define SCNuFAST8 "hhu"
#define SCNu16 "hu"
#define SCNuLEAST16 "hu"
#define SCNuFAST16 "u"
#define SCNu32 "u"
#define SCNuLEAST32 "u"
#define SCNuFAST32 "u"
#define SCNu64 "llu"
#define SCNuLEAST64 "llu"
#define SCNuFAST64 "llu"
#define SCNuMAX "llu"
#define SCNuPTR "u"
#define SCNx8 "hhx"
#define SCNxLEAST8 "hhx"
#define SCNxFAST8 "hhx"
#define SCNx16 "hx"
#define SCNxLEAST16 "hx"
#define SCNxFAST16 "x"
#define SCNx32 "x"
#define SCNxLEAST32 "x"
#define SCNxFAST32 "x"
#define SCNx64 "llx"
#define SCNxLEAST64 "llx"
#define SCNxFAST64 "llx"
#define SCNxMAX "llx"
#define SCNxPTR "x"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    intmax_t quot;
    intmax_t rem;
} imaxdiv_t;

/* The library's functions of long long serve intmax_t, so these are
   defined here over them, reached under reserved names so that this
   header does not declare the names of stdlib.h and wchar.h. */
__extension__ long long __vrx_strtoll(const char *__s, char **__end, int __radix) __asm__("strtoll");
/* The asm label sets the symbol the linker sees, so calls under the reserved name bind to
   strtoull. __extension__ keeps gcc's pedantic modes from warning about long long. */
__extension__ unsigned long long __vrx_strtoull(const char *__s, char **__end, int __radix) __asm__("strtoull");
__extension__ long long __vrx_wcstoll(const wchar_t *__s, wchar_t **__end, int __radix) __asm__("wcstoll");
__extension__ unsigned long long __vrx_wcstoull(const wchar_t *__s, wchar_t **__end, int __radix)
    __asm__("wcstoull");

/* The most negative intmax_t has no positive counterpart, so its negation overflows, which is
   undefined; callers must exclude it. */
static __inline__ intmax_t imaxabs(intmax_t __value) { return __value < 0 ? -__value : __value; }
/* Division truncates toward zero and the remainder takes the numerator's sign: -7 by 2 gives quot
   -3 and rem -1. The denominator must not be zero, nor may the most negative value be divided by
   -1. */
static __inline__ imaxdiv_t imaxdiv(intmax_t __numerator, intmax_t __denominator) {
    imaxdiv_t __r;
    __r.quot = __numerator / __denominator;
    __r.rem = __numerator % __denominator;
    return __r;
}
/* The value, errno and the end pointer are whatever strtoll leaves; nothing is narrowed on the way
   back. */
static __inline__ intmax_t strtoimax(const char *__s, char **__end, int __radix) {
    return __vrx_strtoll(__s, __end, __radix);
}
static __inline__ uintmax_t strtoumax(const char *__s, char **__end, int __radix) {
    return __vrx_strtoull(__s, __end, __radix);
}
static __inline__ intmax_t wcstoimax(const wchar_t *__s, wchar_t **__end, int __radix) {
    return __vrx_wcstoll(__s, __end, __radix);
}
static __inline__ uintmax_t wcstoumax(const wchar_t *__s, wchar_t **__end, int __radix) {
    return __vrx_wcstoull(__s, __end, __radix);
}

#ifdef __cplusplus
}
#endif
#endif
