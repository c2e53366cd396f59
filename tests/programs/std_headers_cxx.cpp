// The standard C headers as a C++ program includes them (built as C++11
// and in the compiler's default mode, with -pedantic and warnings in the
// headers): C linkage, no macro standing for a function, the same types and
// limits as in C, and stdio.h's and wchar.h's declarations of the wide
// stream functions agreeing, and the overloads C++ adds to stdlib.h.
#include <assert.h>
#include <ctype.h>
#include <errno.h>
#include <inttypes.h>
#include <iso646.h>
#include <limits.h>
#include <locale.h>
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

template <typename A, typename B> struct same_type { static const bool value = false; };
template <typename A> struct same_type<A, A> { static const bool value = true; };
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
static_assert(sizeof(wchar_t) == 2 && wchar_t(-1) > 0 && WCHAR_MAX == __WCHAR_MAX__ && WCHAR_MIN == 0, "wchar_t");
static_assert(CHAR_MIN == 0 && CHAR_MAX == 255 && char(-1) > 0, "plain char is unsigned");
static_assert(INT_MAX == __INT_MAX__ && LONG_MAX == __LONG_MAX__ && LLONG_MAX == __LONG_LONG_MAX__, "limits");
static_assert(SIZE_MAX == __SIZE_MAX__ && INTPTR_MAX == __INTPTR_MAX__ && INT_FAST16_MAX == __INT_FAST16_MAX__, "stdint");
static_assert(alignof(max_align_t) == 16 && sizeof(jmp_buf) == 32 && sizeof(struct tm) == 36, "records");
static_assert(sizeof(NULL) == sizeof(void *), "NULL is pointer-sized");
static_assert(ENOENT == 23 && EINVAL == 36 && EBADF == 43 && EILSEQ == 52, "errno values");
static_assert(__bool_true_false_are_defined && __alignas_is_defined && __alignof_is_defined, "feature macros");

// Functions, not macros: their addresses can be taken under their names.
static int (*const classifiers[])(int) = {isalpha, isdigit, isspace, toupper};
static wint_t (*const wide_readers[])(FILE *) = {fgetwc, getwc};
static int (*orientation)(FILE *, int) = fwide;

int main() {
    bool ok = classifiers[0]('a') && classifiers[1]('5') && classifiers[2](' ') && classifiers[3]('b') == 'B';
    ok = ok && wide_readers[0] != 0 && wide_readers[1] != 0 && orientation != 0;
    ok = ok && strlen("abc") == 3 && wcslen(L"abcd") == 4 && abs(-2) == 2 && iswdigit(L'3');
    ok = ok && strtoimax("-42", NULL, 10) == -42 && imaxabs(-7) == 7;
    // The C++ overloads: a long long keeps its width.
    ok = ok && abs(-5000000000LL) == 5000000000LL && abs(-3L) == 3L && div(-7000000000LL, 2LL).quot == -3500000000LL;
    ok = ok && div(7L, 2L).rem == 1L;
    errno = 0;
    ok = ok && signal(0, SIG_IGN) == SIG_ERR && errno == EINVAL;
    ok = ok && setlocale(LC_ALL, NULL) != NULL;
    jmp_buf jump;
    volatile int passes = 0;
    if (setjmp(jump) == 0) {
        ++passes;
        longjmp(jump, 1);
    }
    ok = ok && passes == 1 && (1 and 1) && (0 or 1) && (5 bitand 4) == 4;
    assert(ok);
    say(ok ? "C++ ok\n" : "C++ WRONG\n");
    return 0;
}
