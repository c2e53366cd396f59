// The standard C headers as a C++ program includes them (built as C++11
// and in the compiler's default mode, with -pedantic and warnings in the
// headers): C linkage, no macro standing for a function, the same types and
// limits as in C, and stdio.h's and wchar.h's declarations of the wide
// stream functions agreeing, and the overloads C++ adds to stdlib.h; the
// other names of fileno and the wide printf family are functions too.
#include <assert.h>
#include <ctype.h>
#include <errno.h>
#include <fenv.h>
#include <float.h>
#include <inttypes.h>
#include <iso646.h>
#include <limits.h>
#include <locale.h>
#include <math.h>
#include <setjmp.h>
#include <signal.h>
#include <stdalign.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <stdnoreturn.h>
#include <string.h>
#include <time.h>
#include <wchar.h>
#include <wctype.h>

#include "program_test.h"

// Checks the C headers in two stages, first while compiling and then while running. The same_type
// templates turn a type comparison into a constant, so a wrong type, limit, record size or error
// number stops the build. Pointers to library functions then prove that the names can be used as
// functions. Finally main calls through several of them and tries formatting, floating point,
// locale and jump behaviour, gathering the results in one flag that is asserted and reported at
// the end.
template <typename A, typename B> struct same_type { static const bool value = false; };
// Chosen only when both arguments are exactly the same type; types that merely have equal size and
// range, or differ in const or reference, fall to the general template and give false.
template <typename A> struct same_type<A, A> { static const bool value = true; };
// The # operator takes the arguments unexpanded, so a failure message shows the names as written
// here.
#define SAME(a, b) static_assert(same_type<a, b>::value, #a " is " #b)

SAME(size_t, __SIZE_TYPE__);
SAME(ptrdiff_t, __PTRDIFF_TYPE__);
SAME(int64_t, __INT64_TYPE__);
SAME(int_fast16_t, __INT_FAST16_TYPE__);
SAME(uint_fast16_t, __UINT_FAST16_TYPE__);
SAME(intptr_t, __INTPTR_TYPE__);
SAME(intmax_t, __INTMAX_TYPE__);
SAME(wint_t, __WINT_TYPE__);
SAME(decltype(MB_CUR_MAX), size_t);
SAME(decltype(CLOCKS_PER_SEC), clock_t);
SAME(decltype(WEOF), wint_t);
SAME(decltype(UINT64_C(1)), unsigned long long);
// Converting -1 wraps to the largest value only in an unsigned type, here 65535 in two bytes.
static_assert(sizeof(wchar_t) == 2 && wchar_t(-1) > 0 && WCHAR_MAX == __WCHAR_MAX__ && WCHAR_MIN == 0, "wchar_t");
static_assert(CHAR_MIN == 0 && CHAR_MAX == 255 && char(-1) > 0, "plain char is unsigned");
static_assert(INT_MAX == __INT_MAX__ && LONG_MAX == __LONG_MAX__ && LLONG_MAX == __LONG_LONG_MAX__, "limits");
static_assert(SIZE_MAX == __SIZE_MAX__ && INTPTR_MAX == __INTPTR_MAX__ && INT_FAST16_MAX == __INT_FAST16_MAX__, "stdint");
static_assert(alignof(max_align_t) == 16 && sizeof(jmp_buf) == 32 && sizeof(struct tm) == 36, "records");
// A narrower NULL, such as a plain int 0 where pointers are 64 bits, could be misread when passed
// through a variadic call.
static_assert(sizeof(NULL) == sizeof(void *), "NULL is pointer-sized");
static_assert(ENOENT == 23 && EINVAL == 36 && EBADF == 43 && EILSEQ == 52, "errno values");
// stdio.h, float.h, math.h and fenv.h as in C.
SAME(decltype(EOF), int);
SAME(decltype(stdout), FILE *);
SAME(decltype(FLT_MAX), float);
SAME(decltype(DBL_EPSILON), double);
SAME(decltype(LDBL_MIN), long double);
SAME(decltype(HUGE_VAL), double);
SAME(decltype(HUGE_VALL), long double);
SAME(decltype(INFINITY), float);
SAME(decltype(FLT_ROUNDS), int);
SAME(float_t, long double);
static_assert(EOF == -1 && BUFSIZ == 4096 && FOPEN_MAX == 20 && FILENAME_MAX == 260 && L_tmpnam == 260, "stdio");
static_assert(TMP_MAX == 32767 && SEEK_SET == 0 && SEEK_CUR == 1 && SEEK_END == 2 && _IONBF == 3, "stdio");
static_assert(sizeof(FILE) == 140 && sizeof(fpos_t) == 8, "stream records");
static_assert(FLT_MAX == __FLT_MAX__ && DBL_MAX == __DBL_MAX__ && LDBL_MAX == __LDBL_MAX__, "float.h maxima");
static_assert(FLT_MIN == __FLT_MIN__ && DBL_MIN == __DBL_MIN__ && LDBL_MIN == __LDBL_MIN__, "float.h minima");
static_assert(FLT_EPSILON == __FLT_EPSILON__ && DBL_EPSILON == __DBL_EPSILON__ && LDBL_EPSILON == __LDBL_EPSILON__,
              "float.h epsilons");
static_assert(FLT_TRUE_MIN == __FLT_DENORM_MIN__ && LDBL_TRUE_MIN == __LDBL_DENORM_MIN__, "float.h subnormals");
static_assert(FLT_MANT_DIG == __FLT_MANT_DIG__ && LDBL_MANT_DIG == __LDBL_MANT_DIG__ && DBL_MAX_EXP == __DBL_MAX_EXP__,
              "float.h digits");
static_assert(FLT_EVAL_METHOD == __FLT_EVAL_METHOD__ && DECIMAL_DIG == __DECIMAL_DIG__, "float.h evaluation");
static_assert(FE_INVALID == 1 && FE_DIVBYZERO == 4 && FE_INEXACT == 0x20 && FE_UPWARD == 0x800, "fenv");
static_assert(sizeof(fenv_t) == 28 && FP_NAN != FP_NORMAL, "fenv_t and the classes");
static_assert(__bool_true_false_are_defined && __alignas_is_defined && __alignof_is_defined, "feature macros");

// Functions, not macros: their addresses can be taken under their names.
#if defined(fileno) || defined(fdopen) || defined(wprintf) || defined(swprintf) || defined(fwscanf)
#error "a function is a macro"
#endif
static int (*const handle_of)(FILE *) = fileno;
// No cast is used, so a declaration with different parameters, such as one lacking the size, fails
// to compile.
static int (*const wide_print)(wchar_t *, size_t, const wchar_t *, ...) = swprintf;
// toupper returns the converted character rather than a truth value, so main compares its result
// with 'B'.
static int (*const classifiers[])(int) = {isalpha, isdigit, isspace, toupper};
static wint_t (*const wide_readers[])(FILE *) = {fgetwc, getwc};
static int (*orientation)(FILE *, int) = fwide;

int main() {
    bool ok = classifiers[0]('a') && classifiers[1]('5') && classifiers[2](' ') && classifiers[3]('b') == 'B';
    // Comparing addresses requires both names to reach one function, not just two that behave
    // alike.
    ok = ok && handle_of == _fileno && handle_of(stderr) == 2 && wide_print == _swprintfansi;
    wchar_t text[8];
    ok = ok && swprintf(text, 8, L"%d", -12) == 3 && wcscmp(text, L"-12") == 0;
    // volatile keeps the divisions below from being folded at compile time.
    volatile double zero = 0.0;
    ok = ok && isnan(zero / zero) && isinf(1 / zero) && signbit(-zero) && fpclassify(zero) == FP_ZERO;
    // FLT_ROUNDS has to follow the current mode: 3 is downward, 1 is nearest. Nearest is restored
    // before later checks.
    ok = ok && fesetround(FE_DOWNWARD) == 0 && FLT_ROUNDS == 3 && fesetround(FE_TONEAREST) == 0 && FLT_ROUNDS == 1;
    feclearexcept(FE_ALL_EXCEPT);
    ok = ok && wide_readers[0] != 0 && wide_readers[1] != 0 && orientation != 0;
    ok = ok && strlen("abc") == 3 && wcslen(L"abcd") == 4 && abs(-2) == 2 && iswdigit(L'3');
    ok = ok && strtoimax("-42", NULL, 10) == -42 && imaxabs(-7) == 7;
    // The C++ overloads: a long long keeps its width.
    ok = ok && abs(-5000000000LL) == 5000000000LL && abs(-3L) == 3L && div(-7000000000LL, 2LL).quot == -3500000000LL;
    ok = ok && div(7L, 2L).rem == 1L;
    // Cleared first so that EINVAL can only come from the signal call below.
    errno = 0;
    ok = ok && signal(0, SIG_IGN) == SIG_ERR && errno == EINVAL;
    ok = ok && setlocale(LC_ALL, NULL) != NULL;
    jmp_buf jump;
    // Without volatile, a local changed between setjmp and longjmp has an indeterminate value
    // after the jump.
    volatile int passes = 0;
    // setjmp returns twice: 0 leads into the block, then longjmp makes it return 1, which skips
    // the block and leaves passes at 1.
    if (setjmp(jump) == 0) {
        ++passes;
        longjmp(jump, 1);
    }
    ok = ok && passes == 1 && (1 and 1) && (0 or 1) && (5 bitand 4) == 4;
    assert(ok);
    say(ok ? "C++ ok\n" : "C++ WRONG\n");
    return 0;
}
