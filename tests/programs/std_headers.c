/* Portable C uses every standard header as the C standard describes it,
   built as C99, as C11 and in the compiler's default mode (std_headers.variants),
   with -pedantic and warnings in the headers themselves (-Wsystem-headers).
   The checks are mostly at compile time: the sizes and limits of the i386
   ABI (-fshort-wchar, -funsigned-char) against the compiler's own
   predefined values, the types the standard gives each macro, the printf
   and scanf specifiers against the compiler's format checking, and the
   library's error numbers.  The run checks what needs the library or the
   floating-point unit: float.h's limits are exact even where constants
   are evaluated in extended precision, FLT_ROUNDS follows fesetround, the
   classification macros and the quiet comparisons. */

/* A program may use ordinary words as macro names; the headers name their
   parameters with reserved words, so these break nothing. */
#define a oops(
/* The replacement text ends in an open parenthesis, so a header that used one of these words as an
   identifier would expand into an unclosed call and fail to compile. */
#define b oops(
#define buffer oops(
#define c oops(
#define control_word oops(
#define count oops(
#define cw oops(
#define data oops(
#define dst oops(
#define end oops(
#define env oops(
#define excepts oops(
#define exponent oops(
#define file oops(
#define flags oops(
#define format oops(
#define handle oops(
#define held oops(
#define integral oops(
#define key oops(
#define line oops(
#define mask oops(
#define mode oops(
#define n oops(
#define name oops(
#define new_word oops(
#define offset oops(
#define opcode oops(
#define origin oops(
#define position oops(
#define raised oops(
#define round oops(
#define s oops(
#define size oops(
#define src oops(
#define status oops(
#define status_word oops(
#define stream oops(
#define string oops(
#define sw oops(
#define t oops(
#define value oops(
#define wc oops(
#define x oops(
#define y oops(
#define z oops(

#include <assert.h>
#include <ctype.h>
#include <errno.h>
#include <fenv.h>
#include <float.h>
#include <inttypes.h>
#include <iso646.h>
#include <limits.h>
#include <locale.h>
#ifdef __STRICT_ANSI__
#include <math.h>
#else
/* Outside the strict modes math.h also has the library's records, whose
   members are named x, y and name: only there those words may not be
   macros. */
#undef name
#undef x
#undef y
#include <math.h>
/* Put back at once, so that the headers included after math.h meet these three words as macros
   again. */
#define name oops(
#define x oops(
#define y oops(
#endif
#include <setjmp.h>
#include <signal.h>
#include <stdalign.h>
#include <stdarg.h>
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
#if __STDC_VERSION__ >= 201112L
#include <stdatomic.h>
#endif

#undef a
#undef b
#undef buffer
#undef c
#undef control_word
#undef count
#undef cw
#undef data
#undef dst
#undef end
#undef env
#undef excepts
#undef exponent
#undef file
#undef flags
#undef format
#undef handle
#undef held
#undef integral
#undef key
#undef line
#undef mask
#undef mode
#undef n
#undef name
#undef new_word
#undef offset
#undef opcode
#undef origin
#undef position
#undef raised
#undef round
#undef s
#undef size
#undef src
#undef status
#undef status_word
#undef stream
#undef string
#undef sw
#undef t
#undef value
#undef wc
#undef x
#undef y
#undef z

#include "program_test.h"

#define CHECK_JOIN(x, y) x##y
#define CHECK_NAME(line_number) CHECK_JOIN(check_at_line_, line_number)
/* Declares an array type of size 1 when the condition holds and of size -1, which does not
   compile, when it fails. The condition must be a constant expression, and two checks on one
   source line would declare the same name. */
#define CHECK(e) typedef char CHECK_NAME(__LINE__)[(e) ? 1 : -1]
/* Compares the types themselves and not their sizes, ignoring qualifiers at the top level. int and
   long are different here although both have 32 bits. */
#define SAME_TYPE(x, y) __builtin_types_compatible_p(x, y)
/* Gives the type of an expression without evaluating it, which lets the checks look at things such
   as errno or FLT_ROUNDS at file scope. */
#define TYPE_OF(e) __typeof__(e)

/* stddef.h */
CHECK(sizeof(size_t) == 4 && SAME_TYPE(size_t, __SIZE_TYPE__) && SAME_TYPE(size_t, TYPE_OF(sizeof 0)));
CHECK(sizeof(ptrdiff_t) == 4 && SAME_TYPE(ptrdiff_t, __PTRDIFF_TYPE__));
/* The cast shows that the type is unsigned: -1 becomes 65535, which stays positive when promoted
   to int. A signed 16-bit type would give -1. The element type of a wide literal must agree, or
   L"" strings could not initialize wchar_t arrays. */
CHECK(sizeof(wchar_t) == 2 && (wchar_t)-1 > 0 && SAME_TYPE(wchar_t, TYPE_OF(L"x"[0])));
/* Shows the alignment of a double inside a structure: after the one-byte member it starts at
   offset 4, as the i386 ABI has it, and not at 8. */
struct layout {
    char first;
    double second;
};
CHECK(offsetof(struct layout, second) == 4);
CHECK(sizeof(NULL) == sizeof(void *));
#if __STDC_VERSION__ >= 201112L
/* The 16 is more than the i386 ABI asks for long double or long long, so it is compared with the
   compiler's own largest alignment too. */
CHECK(alignof(max_align_t) == 16 && alignof(max_align_t) >= alignof(long double) &&
      alignof(max_align_t) >= alignof(long long) && alignof(max_align_t) == __BIGGEST_ALIGNMENT__);
#endif

/* limits.h: the compiler's predefined values, plain char unsigned. */
CHECK(CHAR_BIT == __CHAR_BIT__ && CHAR_BIT == 8);
/* The cast tests the char type itself, not just the macros: with -funsigned-char, (char)-1 is 255.
   Without that option the macros could still agree with each other while the type was signed. */
CHECK(CHAR_MIN == 0 && CHAR_MAX == UCHAR_MAX && UCHAR_MAX == 255 && (char)-1 > 0);
/* The minimum is written as minus the maximum minus one, here -127 - 1 = -128. The same form works
   for int, where 2147483648 would not fit the type before the minus sign is applied. */
CHECK(SCHAR_MAX == __SCHAR_MAX__ && SCHAR_MIN == -SCHAR_MAX - 1);
CHECK(SHRT_MAX == __SHRT_MAX__ && SHRT_MIN == -SHRT_MAX - 1 && USHRT_MAX == 65535);
/* The 2U makes the arithmetic unsigned, so 2 * 2147483647 + 1 gives 4294967295 without a signed
   overflow. */
CHECK(INT_MAX == __INT_MAX__ && INT_MIN == -INT_MAX - 1 && UINT_MAX == 2U * INT_MAX + 1);
CHECK(LONG_MAX == __LONG_MAX__ && LONG_MIN == -LONG_MAX - 1 && ULONG_MAX == 2UL * LONG_MAX + 1);
CHECK(LLONG_MAX == __LONG_LONG_MAX__ && LLONG_MIN == -LLONG_MAX - 1 && ULLONG_MAX == 2ULL * LLONG_MAX + 1);
CHECK(MB_LEN_MAX >= 2);
/* Each limit has the type of its type after promotion. */
CHECK(SAME_TYPE(TYPE_OF(CHAR_MAX), int) && SAME_TYPE(TYPE_OF(USHRT_MAX), int));
CHECK(SAME_TYPE(TYPE_OF(UINT_MAX), unsigned int) && SAME_TYPE(TYPE_OF(INT_MIN), int));
/* long has the same range as int here, so the value checks above cannot tell a long constant from
   an int one; the type comparison can. */
CHECK(SAME_TYPE(TYPE_OF(LONG_MIN), long) && SAME_TYPE(TYPE_OF(ULONG_MAX), unsigned long));
CHECK(SAME_TYPE(TYPE_OF(LLONG_MIN), long long) && SAME_TYPE(TYPE_OF(ULLONG_MAX), unsigned long long));
/* And every one works in #if. */
#if CHAR_MIN != 0 || CHAR_MAX != 255 || SCHAR_MIN != -128 || SHRT_MIN != -32768 || INT_MIN >= 0 || \
    UINT_MAX != 0xffffffff || LONG_MIN >= 0 || ULONG_MAX != 0xffffffff || LLONG_MIN >= 0 ||       \
    ULLONG_MAX != 0xffffffffffffffff || MB_LEN_MAX < 1
#error "a limit is wrong in #if"
#endif

/* stdint.h: the compiler's own choice of each type. */
CHECK(SAME_TYPE(int8_t, __INT8_TYPE__) && SAME_TYPE(uint8_t, __UINT8_TYPE__));
CHECK(SAME_TYPE(int16_t, __INT16_TYPE__) && SAME_TYPE(uint16_t, __UINT16_TYPE__));
/* A size check would accept either int or long for a 32-bit type. The choice matters to format
   checking and to pointer compatibility, so the exact type is required. */
CHECK(SAME_TYPE(int32_t, __INT32_TYPE__) && SAME_TYPE(uint32_t, __UINT32_TYPE__));
CHECK(SAME_TYPE(int64_t, __INT64_TYPE__) && SAME_TYPE(uint64_t, __UINT64_TYPE__));
CHECK(SAME_TYPE(int_least8_t, __INT_LEAST8_TYPE__) && SAME_TYPE(uint_least8_t, __UINT_LEAST8_TYPE__));
CHECK(SAME_TYPE(int_least16_t, __INT_LEAST16_TYPE__) && SAME_TYPE(uint_least16_t, __UINT_LEAST16_TYPE__));
CHECK(SAME_TYPE(int_least32_t, __INT_LEAST32_TYPE__) && SAME_TYPE(uint_least32_t, __UINT_LEAST32_TYPE__));
CHECK(SAME_TYPE(int_least64_t, __INT_LEAST64_TYPE__) && SAME_TYPE(uint_least64_t, __UINT_LEAST64_TYPE__));
CHECK(SAME_TYPE(int_fast8_t, __INT_FAST8_TYPE__) && SAME_TYPE(uint_fast8_t, __UINT_FAST8_TYPE__));
CHECK(SAME_TYPE(int_fast16_t, __INT_FAST16_TYPE__) && SAME_TYPE(uint_fast16_t, __UINT_FAST16_TYPE__));
CHECK(SAME_TYPE(int_fast32_t, __INT_FAST32_TYPE__) && SAME_TYPE(uint_fast32_t, __UINT_FAST32_TYPE__));
CHECK(SAME_TYPE(int_fast64_t, __INT_FAST64_TYPE__) && SAME_TYPE(uint_fast64_t, __UINT_FAST64_TYPE__));
/* Besides matching the compiler, intptr_t has to be as wide as a pointer, or a pointer converted
   to it and back could lose bits. */
CHECK(SAME_TYPE(intptr_t, __INTPTR_TYPE__) && SAME_TYPE(uintptr_t, __UINTPTR_TYPE__) && sizeof(intptr_t) == sizeof(void *));
CHECK(SAME_TYPE(intmax_t, __INTMAX_TYPE__) && SAME_TYPE(uintmax_t, __UINTMAX_TYPE__));
CHECK(SAME_TYPE(wint_t, __WINT_TYPE__) && SAME_TYPE(sig_atomic_t, __SIG_ATOMIC_TYPE__));
CHECK(INT8_MAX == __INT8_MAX__ && INT8_MIN == -INT8_MAX - 1 && UINT8_MAX == __UINT8_MAX__);
CHECK(INT16_MAX == __INT16_MAX__ && INT16_MIN == -INT16_MAX - 1 && UINT16_MAX == __UINT16_MAX__);
CHECK(INT32_MAX == __INT32_MAX__ && INT32_MIN == -INT32_MAX - 1 && UINT32_MAX == __UINT32_MAX__);
CHECK(INT64_MAX == __INT64_MAX__ && INT64_MIN == -INT64_MAX - 1 && UINT64_MAX == __UINT64_MAX__);
CHECK(INT_LEAST8_MAX == __INT_LEAST8_MAX__ && UINT_LEAST8_MAX == __UINT_LEAST8_MAX__ && INT_LEAST8_MIN == -INT_LEAST8_MAX - 1);
CHECK(INT_LEAST16_MAX == __INT_LEAST16_MAX__ && UINT_LEAST16_MAX == __UINT_LEAST16_MAX__ && INT_LEAST16_MIN == -INT_LEAST16_MAX - 1);
CHECK(INT_LEAST32_MAX == __INT_LEAST32_MAX__ && UINT_LEAST32_MAX == __UINT_LEAST32_MAX__ && INT_LEAST32_MIN == -INT_LEAST32_MAX - 1);
CHECK(INT_LEAST64_MAX == __INT_LEAST64_MAX__ && UINT_LEAST64_MAX == __UINT_LEAST64_MAX__ && INT_LEAST64_MIN == -INT_LEAST64_MAX - 1);
CHECK(INT_FAST8_MAX == __INT_FAST8_MAX__ && UINT_FAST8_MAX == __UINT_FAST8_MAX__ && INT_FAST8_MIN == -INT_FAST8_MAX - 1);
CHECK(INT_FAST16_MAX == __INT_FAST16_MAX__ && UINT_FAST16_MAX == __UINT_FAST16_MAX__ && INT_FAST16_MIN == -INT_FAST16_MAX - 1);
CHECK(INT_FAST32_MAX == __INT_FAST32_MAX__ && UINT_FAST32_MAX == __UINT_FAST32_MAX__ && INT_FAST32_MIN == -INT_FAST32_MAX - 1);
CHECK(INT_FAST64_MAX == __INT_FAST64_MAX__ && UINT_FAST64_MAX == __UINT_FAST64_MAX__ && INT_FAST64_MIN == -INT_FAST64_MAX - 1);
CHECK(INTPTR_MAX == __INTPTR_MAX__ && UINTPTR_MAX == __UINTPTR_MAX__ && INTPTR_MIN == -INTPTR_MAX - 1);
CHECK(INTMAX_MAX == __INTMAX_MAX__ && UINTMAX_MAX == __UINTMAX_MAX__ && INTMAX_MIN == -INTMAX_MAX - 1);
CHECK(PTRDIFF_MAX == __PTRDIFF_MAX__ && PTRDIFF_MIN == -PTRDIFF_MAX - 1 && SIZE_MAX == __SIZE_MAX__);
CHECK(SIG_ATOMIC_MAX == __SIG_ATOMIC_MAX__ && SIG_ATOMIC_MIN == __SIG_ATOMIC_MIN__);
/* Minimum and maximum are both taken from the compiler, since the minus-maximum-minus-one rule
   fits signed types and wint_t is unsigned here, with a maximum of 0xffffffff. */
CHECK(WINT_MAX == __WINT_MAX__ && WINT_MIN == __WINT_MIN__);
CHECK(WCHAR_MAX == __WCHAR_MAX__ && WCHAR_MIN == __WCHAR_MIN__ && WCHAR_MAX == 0xffff && WCHAR_MIN == 0);
CHECK(SAME_TYPE(TYPE_OF(INT8_MAX), int) && SAME_TYPE(TYPE_OF(UINT8_MAX), int) && SAME_TYPE(TYPE_OF(UINT16_MAX), int));
CHECK(SAME_TYPE(TYPE_OF(UINT32_MAX), unsigned int) && SAME_TYPE(TYPE_OF(INT64_MIN), long long));
CHECK(SAME_TYPE(TYPE_OF(UINT64_MAX), unsigned long long) && SAME_TYPE(TYPE_OF(SIZE_MAX), size_t));
CHECK(SAME_TYPE(TYPE_OF(UINTPTR_MAX), uintptr_t) && SAME_TYPE(TYPE_OF(PTRDIFF_MIN), ptrdiff_t));
/* A 16-bit wchar_t promotes to int, so WCHAR_MAX has type int. wint_t is as wide as int and keeps
   its own type. */
CHECK(SAME_TYPE(TYPE_OF(WCHAR_MAX), int) && SAME_TYPE(TYPE_OF(WINT_MAX), wint_t));
/* Shows that the fast 16-bit unsigned type is really unsigned int: an unsigned short would have
   promoted to int. */
CHECK(SAME_TYPE(TYPE_OF(INTMAX_MAX), intmax_t) && SAME_TYPE(TYPE_OF(UINT_FAST16_MAX), unsigned int));
/* The constant macros: the promoted least type, and usable in #if. */
CHECK(SAME_TYPE(TYPE_OF(INT8_C(1)), int) && SAME_TYPE(TYPE_OF(UINT16_C(1)), int) && SAME_TYPE(TYPE_OF(INT32_C(1)), int));
CHECK(SAME_TYPE(TYPE_OF(UINT32_C(1)), unsigned int) && SAME_TYPE(TYPE_OF(INT64_C(1)), long long));
CHECK(SAME_TYPE(TYPE_OF(UINT64_C(1)), unsigned long long) && SAME_TYPE(TYPE_OF(INTMAX_C(1)), intmax_t));
/* The number is 2 to the 64th minus 1, too large for long long, so the macro has to attach an
   unsigned suffix for it to be a valid constant. */
CHECK(SAME_TYPE(TYPE_OF(UINTMAX_C(1)), uintmax_t) && UINT64_C(18446744073709551615) == UINT64_MAX);
#if INT64_C(9223372036854775807) != INT64_MAX || UINTMAX_C(1) << 63 == 0 || INT32_MIN >= 0 || \
    SIZE_MAX != 0xffffffff || WCHAR_MAX != 0xffff || WINT_MAX != 0xffffffff || PTRDIFF_MAX != 0x7fffffff
#error "a stdint limit is wrong in #if"
#endif

/* What the implementation leaves out is announced before any header. */
#if !defined(__STDC_NO_THREADS__) || !defined(__STDC_NO_COMPLEX__) || defined(__STDC_ISO_10646__)
#error "stdc-predef.h is not in effect"
#endif

/* errno.h: the library's own numbers. */
CHECK(EDOM == 1 && ERANGE == 2 && EILSEQ == 52 && EOS2ERR == 60);
/* The numbers are part of what programs see. spawn_child.c, for example, compares errno with 23
   for a missing program, so renumbering breaks that test as well. */
CHECK(EBUSY == 9 && ENOMEM == 13 && EEXIST == 16 && ENOENT == 23 && EACCES == 24 && EMFILE == 25);
/* spawn_child.c relies on two of these by number: 34 when there is no child to wait for and 36 for
   an invalid mode or action. */
CHECK(ECHILD == 34 && EINVAL == 36 && ENOEXEC == 37 && EAGAIN == 38 && EBADF == 43 && EXDEV == 44 && ENOSPC == 45);
CHECK(SAME_TYPE(TYPE_OF(errno), int));

/* The other headers' types and macros. */
CHECK(sizeof(jmp_buf) == 32 && sizeof(sig_atomic_t) == 4 && sizeof(mbstate_t) >= 1);
/* WEOF has to differ from every wide character. wint_t has 32 bits, so WEOF, 0xffffffff, stays
   apart from the largest wchar_t, 0xffff; in 16 bits the two would be the same value. */
CHECK(SAME_TYPE(TYPE_OF(WEOF), wint_t) && WEOF != (wint_t)WCHAR_MAX && sizeof(wctype_t) == 4);
CHECK(sizeof(time_t) == 4 && sizeof(clock_t) == 4 && SAME_TYPE(TYPE_OF(CLOCKS_PER_SEC), clock_t));
/* 36 bytes are the nine int members that the standard names, so an additional member in struct tm
   would stop the build here. */
CHECK(CLOCKS_PER_SEC == 1000 && sizeof(struct tm) == 36);
CHECK(SAME_TYPE(TYPE_OF(MB_CUR_MAX), size_t) && RAND_MAX >= 32767 && EXIT_SUCCESS == 0 && EXIT_FAILURE != 0);
/* Each structure holds a quotient and a remainder: two 4-byte members make 8, two 8-byte members
   make 16. */
CHECK(sizeof(div_t) == 8 && sizeof(ldiv_t) == 8 && sizeof(lldiv_t) == 16 && sizeof(imaxdiv_t) == 16);
CHECK(LC_ALL != LC_CTYPE && LC_COLLATE != LC_NUMERIC && LC_MONETARY != LC_TIME);
CHECK(SIGABRT != SIGFPE && SIGILL != SIGINT && SIGSEGV != SIGTERM);
CHECK(__bool_true_false_are_defined == 1 && true == 1 && false == 0 && sizeof(bool) == 1);
CHECK(__alignas_is_defined == 1 && __alignof_is_defined == 1);
#if __STDC_VERSION__ >= 201112L
CHECK(alignof(int) == 4 && alignof(char) == 1);
#define NORETURN noreturn
#else
/* The spelling with underscores cannot be changed by a macro named noreturn, which stdnoreturn.h
   may define. */
#define NORETURN __attribute__((__noreturn__))
#endif
/* In bits, 6 is 110 and 3 is 011: and gives 010 (2), or gives 111 (7), exclusive or gives 101 (5).
   The logical operators yield 1 whatever the nonzero operands were. */
CHECK((1 and 2) == 1 && (0 or 3) == 1 && (6 bitand 3) == 2 && (6 bitor 3) == 7 && (6 xor 3) == 5 && compl 0 == -1);
CHECK(not 0 && (1 not_eq 2));

/* stdio.h: the library's values, each usable in #if. */
CHECK(SAME_TYPE(TYPE_OF(EOF), int) && EOF == -1 && BUFSIZ == 4096 && FOPEN_MAX == 20 && FILENAME_MAX == 260);
CHECK(L_tmpnam == 260 && TMP_MAX == 32767 && SEEK_SET == 0 && SEEK_CUR == 1 && SEEK_END == 2);
/* The sizes of FILE and fpos_t are pinned along with the buffering modes, so a change of layout
   that alters either size fails at compile time. */
CHECK(_IOFBF == 1 && _IOLBF == 2 && _IONBF == 3 && sizeof(FILE) == 140 && sizeof(fpos_t) == 8);
CHECK(SAME_TYPE(TYPE_OF(stdin), FILE *) && SAME_TYPE(TYPE_OF(stdout), FILE *) && SAME_TYPE(TYPE_OF(stderr), FILE *));
#if EOF >= 0 || BUFSIZ < 256 || FOPEN_MAX < 8 || FILENAME_MAX < 1 || L_tmpnam < 1 || TMP_MAX < 25 || \
    SEEK_SET == SEEK_CUR || SEEK_CUR == SEEK_END || _IOFBF == _IOLBF || _IOLBF == _IONBF
#error "a stdio.h value is wrong in #if"
#endif

/* float.h: the integer characteristics are the compiler's, usable in #if;
   the floating ones have their types (their values are checked at run
   time, as floating comparisons are not constant expressions). */
CHECK(FLT_RADIX == __FLT_RADIX__ && FLT_MANT_DIG == __FLT_MANT_DIG__ && FLT_DIG == __FLT_DIG__);
CHECK(FLT_MIN_EXP == __FLT_MIN_EXP__ && FLT_MAX_EXP == __FLT_MAX_EXP__);
CHECK(FLT_MIN_10_EXP == __FLT_MIN_10_EXP__ && FLT_MAX_10_EXP == __FLT_MAX_10_EXP__);
CHECK(DBL_MANT_DIG == __DBL_MANT_DIG__ && DBL_DIG == __DBL_DIG__ && DBL_MIN_EXP == __DBL_MIN_EXP__);
CHECK(DBL_MAX_EXP == __DBL_MAX_EXP__ && DBL_MIN_10_EXP == __DBL_MIN_10_EXP__ && DBL_MAX_10_EXP == __DBL_MAX_10_EXP__);
CHECK(LDBL_MANT_DIG == __LDBL_MANT_DIG__ && LDBL_DIG == __LDBL_DIG__ && LDBL_MIN_EXP == __LDBL_MIN_EXP__);
CHECK(LDBL_MAX_EXP == __LDBL_MAX_EXP__ && LDBL_MIN_10_EXP == __LDBL_MIN_10_EXP__ && LDBL_MAX_10_EXP == __LDBL_MAX_10_EXP__);
/* The method is 2 on this target: float and double expressions are evaluated in long double. That
   is why the checks at run time store values in volatile variables before comparing them. */
CHECK(FLT_EVAL_METHOD == __FLT_EVAL_METHOD__ && DECIMAL_DIG == __DECIMAL_DIG__);
CHECK(SAME_TYPE(TYPE_OF(FLT_EPSILON), float) && SAME_TYPE(TYPE_OF(FLT_MIN), float) && SAME_TYPE(TYPE_OF(FLT_MAX), float));
CHECK(SAME_TYPE(TYPE_OF(DBL_EPSILON), double) && SAME_TYPE(TYPE_OF(DBL_MIN), double) && SAME_TYPE(TYPE_OF(DBL_MAX), double));
CHECK(SAME_TYPE(TYPE_OF(LDBL_EPSILON), long double) && SAME_TYPE(TYPE_OF(LDBL_MIN), long double));
/* FLT_ROUNDS is checked for its type alone here, because its value changes with the rounding mode;
   check_rounding tests the value. */
CHECK(SAME_TYPE(TYPE_OF(LDBL_MAX), long double) && SAME_TYPE(TYPE_OF(FLT_ROUNDS), int));
#if FLT_RADIX != 2 || FLT_MANT_DIG != 24 || DBL_MANT_DIG != 53 || LDBL_MANT_DIG != 64 || DBL_MAX_EXP != 1024 || \
    LDBL_MIN_EXP != -16381 || DECIMAL_DIG != 21 || FLT_EVAL_METHOD != 2
#error "a float.h value is wrong in #if"
#endif
#if __STDC_VERSION__ >= 201112L
/* These names came with C11, so the C99 build leaves them out. */
CHECK(FLT_DECIMAL_DIG == __FLT_DECIMAL_DIG__ && DBL_DECIMAL_DIG == __DBL_DECIMAL_DIG__);
CHECK(LDBL_DECIMAL_DIG == __LDBL_DECIMAL_DIG__ && FLT_HAS_SUBNORM == 1 && DBL_HAS_SUBNORM == 1 && LDBL_HAS_SUBNORM == 1);
CHECK(SAME_TYPE(TYPE_OF(FLT_TRUE_MIN), float) && SAME_TYPE(TYPE_OF(DBL_TRUE_MIN), double));
CHECK(SAME_TYPE(TYPE_OF(LDBL_TRUE_MIN), long double));
#endif

/* math.h: the macros' types; float_t and double_t are the evaluation
   format (long double: the x87 unit's). */
CHECK(SAME_TYPE(TYPE_OF(HUGE_VAL), double) && SAME_TYPE(TYPE_OF(HUGE_VALF), float));
CHECK(SAME_TYPE(TYPE_OF(HUGE_VALL), long double) && SAME_TYPE(TYPE_OF(INFINITY), float) && SAME_TYPE(TYPE_OF(NAN), float));
CHECK(SAME_TYPE(float_t, long double) && SAME_TYPE(double_t, long double));
/* Five classes make ten pairs. This line compares four of them, the next one three and the last
   one three, so no two classes can share a value. */
CHECK(FP_NAN != FP_INFINITE && FP_NAN != FP_ZERO && FP_NAN != FP_SUBNORMAL && FP_NAN != FP_NORMAL);
CHECK(FP_INFINITE != FP_ZERO && FP_INFINITE != FP_SUBNORMAL && FP_INFINITE != FP_NORMAL);
CHECK(FP_ZERO != FP_SUBNORMAL && FP_ZERO != FP_NORMAL && FP_SUBNORMAL != FP_NORMAL);
/* Math errors are announced through errno, and the exception flags are not promised. Both macros
   must still have their standard values, 1 and 2. */
CHECK(math_errhandling == MATH_ERRNO && MATH_ERRNO == 1 && MATH_ERREXCEPT == 2);
#if FP_NAN == FP_NORMAL || !(math_errhandling & MATH_ERRNO)
#error "a math.h value is wrong in #if"
#endif

/* fenv.h: the x87 unit's own bits, so that a flag set is a status word
   bit and a rounding mode a control word field. */
CHECK(FE_INVALID == 0x01 && FE_DIVBYZERO == 0x04 && FE_OVERFLOW == 0x08 && FE_UNDERFLOW == 0x10 && FE_INEXACT == 0x20);
/* Tests with a mask and not for equality, so FE_ALL_EXCEPT may hold further bits. The five flags
   together are 0x3D, which leaves out 0x02, the x87 unit's denormal-operand bit. */
CHECK((FE_ALL_EXCEPT & (FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW | FE_INEXACT)) ==
      (FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW | FE_INEXACT));
/* The modes are the values 0 to 3 of a two-bit field that starts at bit 10: 1 times 0x400 rounds
   down, 2 times up, 3 times toward zero. */
CHECK(FE_TONEAREST == 0 && FE_DOWNWARD == 0x400 && FE_UPWARD == 0x800 && FE_TOWARDZERO == 0xC00);
/* 28 bytes is the size of the environment the x87 unit stores in 32-bit protected mode, and 2
   bytes hold its status word. */
CHECK(sizeof(fenv_t) == 28 && sizeof(fexcept_t) == 2 && SAME_TYPE(TYPE_OF(FE_DFL_ENV), const fenv_t *));
#if FE_ALL_EXCEPT < FE_INEXACT || FE_TONEAREST == FE_UPWARD || FE_DOWNWARD == FE_TOWARDZERO
#error "a fenv.h value is wrong in #if"
#endif

/* printf and scanf specifiers: the compiler's format checks see each one
   with its type (a wrong length is a -Wformat error under -Werror). */
static __attribute__((format(printf, 1, 2))) int check_printf(const char *f, ...) { return f[0]; }
/* Neither function formats or reads anything. Both return the first character of the format, so a
   call adds '%' to the sum in check_specifiers and its arguments are used. */
static __attribute__((format(scanf, 1, 2))) int check_scanf(const char *f, ...) { return f[0]; }

/* Does its real work while it is compiled, where the format attribute compares each specifier with
   its argument. Seven printf and seven scanf calls follow; main expects exactly fourteen '%'
   characters, so a call added or removed here means changing the factor there. */
static int check_specifiers(void) {
    int8_t i8 = 0;
    int16_t i16 = 0;
    int32_t i32 = 0;
    int64_t i64 = 0;
    uint8_t u8 = 0;
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    uint64_t u64 = 0;
    int_least8_t l8 = 0;
    int_least16_t l16 = 0;
    int_least32_t l32 = 0;
    int_least64_t l64 = 0;
    uint_least8_t ul8 = 0;
    uint_least16_t ul16 = 0;
    uint_least32_t ul32 = 0;
    uint_least64_t ul64 = 0;
    int_fast8_t f8 = 0;
    int_fast16_t f16 = 0;
    int_fast32_t f32 = 0;
    int_fast64_t f64 = 0;
    uint_fast8_t uf8 = 0;
    uint_fast16_t uf16 = 0;
    uint_fast32_t uf32 = 0;
    uint_fast64_t uf64 = 0;
    intmax_t im = 0;
    uintmax_t um = 0;
    intptr_t ip = 0;
    uintptr_t up = 0;
    int r = 0;
    /* Adjacent literals are joined into one format, and the macro supplies the length and the
       conversion letter. The small types arrive promoted to int. */
    r += check_printf("%" PRId8 "%" PRIi16 "%" PRId32 "%" PRIi64, i8, i16, i32, i64);
    r += check_printf("%" PRIu8 "%" PRIo16 "%" PRIx32 "%" PRIX64, u8, u16, u32, u64);
    r += check_printf("%" PRIdLEAST8 "%" PRIiLEAST16 "%" PRIdLEAST32 "%" PRIdLEAST64, l8, l16, l32, l64);
    r += check_printf("%" PRIuLEAST8 "%" PRIxLEAST16 "%" PRIoLEAST32 "%" PRIXLEAST64, ul8, ul16, ul32, ul64);
    r += check_printf("%" PRIdFAST8 "%" PRIdFAST16 "%" PRIiFAST32 "%" PRIdFAST64, f8, f16, f32, f64);
    r += check_printf("%" PRIuFAST8 "%" PRIuFAST16 "%" PRIxFAST32 "%" PRIoFAST64, uf8, uf16, uf32, uf64);
    r += check_printf("%" PRIdMAX "%" PRIuMAX "%" PRIdPTR "%" PRIXPTR, im, um, ip, up);
    /* The width matters more here than for printf, because scanf stores through pointers: a plain
       %d for an int8_t would write four bytes into a one-byte object. */
    r += check_scanf("%" SCNd8 "%" SCNi16 "%" SCNd32 "%" SCNi64, &i8, &i16, &i32, &i64);
    r += check_scanf("%" SCNu8 "%" SCNo16 "%" SCNx32 "%" SCNu64, &u8, &u16, &u32, &u64);
    r += check_scanf("%" SCNdLEAST8 "%" SCNiLEAST16 "%" SCNdLEAST32 "%" SCNdLEAST64, &l8, &l16, &l32, &l64);
    r += check_scanf("%" SCNuLEAST8 "%" SCNxLEAST16 "%" SCNoLEAST32 "%" SCNxLEAST64, &ul8, &ul16, &ul32, &ul64);
    r += check_scanf("%" SCNdFAST8 "%" SCNdFAST16 "%" SCNiFAST32 "%" SCNdFAST64, &f8, &f16, &f32, &f64);
    r += check_scanf("%" SCNuFAST8 "%" SCNuFAST16 "%" SCNxFAST32 "%" SCNoFAST64, &uf8, &uf16, &uf32, &uf64);
    r += check_scanf("%" SCNdMAX "%" SCNuMAX "%" SCNdPTR "%" SCNxPTR, &im, &um, &ip, &up);
    return r;
}

#if defined(__STRICT_ANSI__) && !defined(_POSIX_C_SOURCE)
/* In a strict mode the headers declare only the standard's names, so a
   program may have functions of its own under names the library also uses
   (with other types here, which would clash with a declaration). */
static int strrev(int x) { return -x; }
/* The functions add different amounts to their argument, so the sum in own_names shows that the
   calls reach these definitions and not the library's. */
static int stricmp(int x) { return x + 1; }
static int strdup(int x) { return x + 2; }
static int wcwidth(int x) { return x + 3; }
static int strptime(int x) { return x + 4; }
static int fileno(int x) { return x + 5; }
static int fcloseall(int x) { return x + 6; }
static int tempnam(int x) { return x + 7; }
static int wcsnicmp(int x) { return x + 8; }
static int wcswcs(int x) { return x + 9; }
/* The same freedom holds for structure tags, typedef names and macros, so this tag, the typedef
   and the three macros reuse names that the library has outside the strict modes. */
struct dtconv {
    int own;
};
typedef int MathErrorInfo;
/* Deliberately not the library's values: if a header had defined one of these macros in this mode,
   the different replacement would be a redefinition error or warning. */
#define M_PI 3
#define CW_DEFAULT 4
#define EM_INVALID 5
/* The macros give m = 3 + 4 + 5 = 12, and both sides of the comparison come to 63. The right side
   lists the terms in the same order, so a new function needs a term on each side. */
static int own_names(void) {
    struct dtconv d = {5};
    MathErrorInfo m = M_PI + CW_DEFAULT + EM_INVALID;
    return strrev(-1) + stricmp(0) + strdup(0) + wcwidth(0) + strptime(0) + d.own + fileno(0) + fcloseall(0) + m +
               tempnam(0) + wcsnicmp(0) + wcswcs(0) ==
           1 + 1 + 2 + 3 + 4 + 5 + 5 + 6 + 12 + 7 + 8 + 9;
}
#elif defined(_POSIX_C_SOURCE) && defined(__STRICT_ANSI__)
/* A strict mode with _POSIX_C_SOURCE brings back the POSIX names, and
   only those. */
static int stricmp(int x) { return x + 1; }
static int fcloseall(int x) { return x + 2; }
/* Assigning the functions to typed pointers makes the compiler check their prototypes. stricmp and
   fcloseall are not POSIX names, so the program's own versions above must compile and be the ones
   called. */
static int own_names(void) {
    char *(*duplicate)(const char *) = strdup;
    char *(*parse)(const char *, const char *, struct tm *) = strptime;
    int (*width)(wint_t) = wcwidth;
    FILE *(*open_handle)(int, const char *) = fdopen;
    return duplicate != 0 && parse != 0 && width != 0 && open_handle != 0 && stricmp(0) == 1 && fcloseall(0) == 2 &&
           isascii('a') && fileno(stdout) == 1;
}
#else
/* In the remaining modes the library's extra names are visible. The pointer assignments check
   their types, and the comparisons check that a plain name and its underscored twin have the same
   address. */
static int own_names(void) {
    int (*compare)(const char *, const char *) = stricmp;
    char *(*reverse)(char *) = strrev;
    /* The names without the underscore are the same functions. */
    int (*handle_of)(FILE *) = fileno;
    int (*close_all)(void) = fcloseall;
    char *(*temporary_name)(const char *, const char *) = tempnam;
    int (*remove_temporaries)(void) = rmtmp;
    /* Needs just the type name from math.h; the pointer stays null and is not followed. */
    MathErrorInfo *info = 0;
    return compare != 0 && reverse != 0 && CLK_TCK == CLOCKS_PER_SEC && handle_of == _fileno && close_all == _fcloseall &&
           temporary_name == _tempnam && remove_temporaries == _rmtmp &&
           fileno(stderr) == 2 && info == 0 && CW_DEFAULT == 0x037F && M_PI > 3.14;
}
#endif

/* float.h's values are the exact ones even where constants are evaluated
   in extended precision (the strict modes): each is compared with the
   compiler's own and with its hexadecimal form. */
static int check_float_values(void) {
    /* volatile forces a store in each variable's own format and a load afterwards, so that the
       comparisons below see what fits the type and not a constant the compiler kept in extended
       precision. */
    volatile float f_max = FLT_MAX, f_min = FLT_MIN, f_epsilon = FLT_EPSILON, sum;
    volatile double d_max = DBL_MAX, d_min = DBL_MIN, d_epsilon = DBL_EPSILON;
    volatile long double l_max = LDBL_MAX, l_min = LDBL_MIN, l_epsilon = LDBL_EPSILON;
    int ok = FLT_MAX == __FLT_MAX__ && FLT_MIN == __FLT_MIN__ && FLT_EPSILON == __FLT_EPSILON__;
    ok &= DBL_MAX == __DBL_MAX__ && DBL_MIN == __DBL_MIN__ && DBL_EPSILON == __DBL_EPSILON__;
    ok &= LDBL_MAX == __LDBL_MAX__ && LDBL_MIN == __LDBL_MIN__ && LDBL_EPSILON == __LDBL_EPSILON__;
    /* A macro carrying more bits than its type holds would differ from its stored copy, and that
       is what these three lines detect. */
    ok &= f_max == FLT_MAX && f_min == FLT_MIN && f_epsilon == FLT_EPSILON;
    ok &= d_max == DBL_MAX && d_min == DBL_MIN && d_epsilon == DBL_EPSILON;
    ok &= l_max == LDBL_MAX && l_min == LDBL_MIN && l_epsilon == LDBL_EPSILON;
    /* In hexadecimal form the values are exact: 0x1.fffffe has the 24 significant bits of a float,
       and the step above 1 is 2 to the -23. */
    ok &= FLT_MAX == 0x1.fffffep127f && FLT_MIN == 0x1p-126f && FLT_EPSILON == 0x1p-23f;
    ok &= DBL_MAX == 0x1.fffffffffffffp1023 && DBL_MIN == 0x1p-1022 && DBL_EPSILON == 0x1p-52;
    /* Sixteen hexadecimal digits f are the 64 significant bits of the extended format, with the
       exponent set so that the value lies just below 2 to the 16384. */
    ok &= LDBL_MAX == 0xf.fffffffffffffffp16380L && LDBL_MIN == 0x1p-16382L && LDBL_EPSILON == 0x1p-63L;
    /* Stored, the sums are rounded to float (a cast is not, outside the
       strict modes). */
    sum = 1.0f + f_epsilon;
    ok &= sum != 1.0f;
    /* Half the step, 2 to the -24, lies midway between 1 and the next float. Round to nearest
       picks the even neighbour, 1. This needs the default rounding mode, which is still in effect
       when main makes this call. */
    sum = 1.0f + f_epsilon / 2;
    ok &= sum == 1.0f;
#if __STDC_VERSION__ >= 201112L
    /* The smallest subnormal is the smallest normal number times the epsilon: -126 - 23 = -149,
       -1022 - 52 = -1074 and -16382 - 63 = -16445. */
    ok &= FLT_TRUE_MIN == 0x1p-149f && DBL_TRUE_MIN == 0x1p-1074 && LDBL_TRUE_MIN == 0x1p-16445L;
    ok &= FLT_TRUE_MIN == __FLT_DENORM_MIN__ && DBL_TRUE_MIN == __DBL_DENORM_MIN__ && LDBL_TRUE_MIN == __LDBL_DENORM_MIN__;
#endif
    return ok;
}

/* FLT_ROUNDS follows fesetround; the rounding mode changes results. */
static int check_rounding(void) {
    /* FLT_ROUNDS counts the modes differently from the FE_ macros: 0 toward zero, 1 nearest, 2 up,
       3 down. The quotient differs just for FE_UPWARD, because the bits cut off from 1/3 are less
       than half a unit; the other three modes are told apart by fegetround and FLT_ROUNDS. */
    static const struct {
        int mode, flt_rounds;
        double third; /* 1/3 in double, rounded in the mode */
    } modes[] = {{FE_TONEAREST, 1, 0x1.5555555555555p-2},
                 {FE_DOWNWARD, 3, 0x1.5555555555555p-2},
                 {FE_UPWARD, 2, 0x1.5555555555556p-2},
                 {FE_TOWARDZERO, 0, 0x1.5555555555555p-2}};
    /* volatile operands keep the compiler from computing 1/3 itself in the default mode. The store
       to third rounds the quotient to double in the current mode. */
    volatile double one = 1, three = 3, third;
    int ok = FLT_ROUNDS == 1 && fegetround() == FE_TONEAREST;
    for (unsigned i = 0; i < sizeof modes / sizeof modes[0]; ++i) {
        /* The order counts: the mode is set first, and && reads it back only if that succeeded. */
        ok &= fesetround(modes[i].mode) == 0 && fegetround() == modes[i].mode && FLT_ROUNDS == modes[i].flt_rounds;
        third = one / three;
        ok &= third == modes[i].third;
    }
    /* 0x123 is none of the four modes and must be refused with a nonzero result. Round to nearest
       is then put back, since the later checks run in the same process. */
    ok &= fesetround(0x123) != 0 && fesetround(FE_TONEAREST) == 0 && FLT_ROUNDS == 1;
    return ok;
}

/* The exception flags, and the classification macros for each type; the
   quiet comparisons raise nothing for a NaN. */
static int check_floating_classes(void) {
    /* DBL_MIN / 4 is 2 to the -1024: subnormal as a double but an ordinary normal number in
       extended precision. The classification macros therefore have to go by the type of their
       argument and not by the register format. */
    volatile double zero = 0, one = 1, nan = NAN, inf = INFINITY, tiny = DBL_MIN / 4;
    volatile float f_nan = NAN, f_sub = FLT_MIN / 2;
    volatile long double l_inf = HUGE_VALL, l_sub = LDBL_MIN / 8;
    fexcept_t saved;
    int ok;
    /* Starts from empty flags, whatever the initializations above or earlier checks have raised. */
    feclearexcept(FE_ALL_EXCEPT);
    ok = fetestexcept(FE_ALL_EXCEPT) == 0;
    /* The division comes before &&, so its flag is set by the time it is read. An exact infinity
       from a finite number divided by zero raises no other flag. */
    ok &= one / zero == HUGE_VAL && fetestexcept(FE_ALL_EXCEPT) == FE_DIVBYZERO;
    ok &= fegetexceptflag(&saved, FE_ALL_EXCEPT) == 0 && saved == FE_DIVBYZERO;
    /* The flag is cleared, but its copy stays in saved until it is put back after the comparisons. */
    feclearexcept(FE_DIVBYZERO);
    /* An ordinary < or > with a NaN operand raises FE_INVALID. The macros must answer false
       without doing so, and the flag is tested after both lines. */
    ok &= !isless(nan, one) && !isgreater(nan, one) && !islessequal(one, nan) && !isgreaterequal(nan, nan);
    ok &= !islessgreater(nan, one) && isunordered(nan, one) && !isunordered(one, zero) && isless(zero, one);
    ok &= fetestexcept(FE_INVALID) == 0;
    /* Puts the saved flag back without another division. The flags were empty of it before, so
       finding FE_DIVBYZERO shows that the call restored it. */
    ok &= fesetexceptflag(&saved, FE_ALL_EXCEPT) == 0 && fetestexcept(FE_ALL_EXCEPT) == FE_DIVBYZERO;
    feclearexcept(FE_ALL_EXCEPT);
    ok &= fpclassify(nan) == FP_NAN && fpclassify(inf) == FP_INFINITE && fpclassify(zero) == FP_ZERO;
    ok &= fpclassify(tiny) == FP_SUBNORMAL && fpclassify(one) == FP_NORMAL && fpclassify(f_sub) == FP_SUBNORMAL;
    ok &= fpclassify(f_nan) == FP_NAN && fpclassify(l_sub) == FP_SUBNORMAL && fpclassify(l_inf) == FP_INFINITE;
    ok &= isnan(nan) && isnan(f_nan) && !isnan(inf) && isinf(inf) && isinf(-inf) && isinf(l_inf) && !isinf(nan);
    ok &= isfinite(one) && !isfinite(inf) && !isfinite(nan) && isnormal(one) && !isnormal(tiny) && !isnormal(zero);
    /* Minus zero compares equal to zero, so the sign bit is the one way here to tell them apart.
       An infinity and a subnormal number are tried as well. */
    ok &= signbit(-zero) && !signbit(zero) && signbit(-inf) && signbit(-(float)f_sub) && !signbit(l_inf);
    ok &= HUGE_VAL == inf && HUGE_VALF == inf && HUGE_VALL == inf && nan != nan;
    return ok;
}

/* stdio.h and wchar.h: the wide printf family under the standard names,
   declared as functions. */
static int check_streams(void) {
    wchar_t text[16];
    char narrow[16];
    /* Taking the address shows that swprintf is declared as a function with the standard's size
       argument, and not just as a macro. */
    int (*wide_print)(wchar_t *, size_t, const wchar_t *, ...) = swprintf;
    int number = 0;
    int ok = wide_print == _swprintfansi && swprintf(text, 16, L"%d-%ls", 42, L"ab") == 5 && wcscmp(text, L"42-ab") == 0;
    ok &= swscanf(L" 17", L"%d", &number) == 1 && number == 17;
    /* Five digits and the terminator do not fit in 3 wide characters. The wide function reports
       that as -1, where snprintf would give the length it needed. */
    ok &= swprintf(text, 3, L"%d", 12345) == -1;
    ok &= snprintf(narrow, sizeof narrow, "%s%d", "x", 7) == 2 && strcmp(narrow, "x7") == 0;
    ok &= fflush(stdout) == 0 && ferror(stdout) == 0;
    return ok;
}

/* Adds the arguments up to a terminating 0, which the caller must supply. The list after first is
   walked twice: 1, 2, 3, 0 gives 1 + (2 + 3) + (2 + 3) = 11. */
static int sum_arguments(int first, ...) {
    va_list ap, copy;
    int total = first, more;
    va_start(ap, first);
    /* Copied before the first va_arg, so the copy starts at the same argument as ap and is not
       affected by the first loop. */
    va_copy(copy, ap);
    while ((more = va_arg(ap, int)) != 0) total += more;
    while ((more = va_arg(copy, int)) != 0) total += more;
    va_end(copy);
    va_end(ap);
    return total;
}

static jmp_buf jump;
/* Must be called while the function that filled jump is still running; main calls it from its own
   setjmp block. */
static NORETURN void jump_back(int v) { longjmp(jump, v); }

/* A failed check prints WRONG and the program goes on to the next one, so the output and not the
   exit code tells which group failed. */
static void report(const char *what, int ok) {
    say(what);
    say(ok ? " ok\n" : " WRONG\n");
}

#if __STDC_VERSION__ >= 201112L
static_assert(sizeof(atomic_int) == 4, "static_assert of assert.h");
/* The steps build on each other: each line starts from the values the one before it left, so they
   cannot be reordered. The fetch operations return the value from before the change. */
static int check_atomics(void) {
    static int cells[4];
    /* The qualifier stands after the star, so the pointer itself is atomic and the int it points
       to is not. */
    int *_Atomic pointer = &cells[0];
    atomic_ullong big = ATOMIC_VAR_INIT(5);
    atomic_int small;
    atomic_flag flag = ATOMIC_FLAG_INIT;
    int expected = 3;
    int ok = 1;
    atomic_init(&small, 3);
    /* Pointers step by elements, not bytes. */
    ok &= atomic_fetch_add(&pointer, 2) == &cells[0] && atomic_load(&pointer) == &cells[2];
    /* Steps back by one element, from cells[2] to cells[1], and returns the old address. Reading
       pointer by name is an atomic load too. */
    ok &= atomic_fetch_sub_explicit(&pointer, 1, memory_order_acq_rel) == &cells[2] && pointer == &cells[1];
    /* A negative int operand on a 64-bit unsigned object. */
    ok &= atomic_fetch_add(&big, -1) == 5 && atomic_load(&big) == 4;
    /* Unsigned subtraction wraps: 4 - 5 leaves 2 to the 64th minus 1 in all 64 bits. */
    ok &= atomic_fetch_sub(&big, 5) == 4 && atomic_load(&big) == UINT64_MAX;
    /* small holds 3 as expected does, so the exchange succeeds and stores 7. */
    ok &= atomic_compare_exchange_strong(&small, &expected, 7) && small == 7;
    /* expected is still 3 while small is 7, so this exchange must fail, leave small alone and
       write the value found, 7, into expected. */
    ok &= !atomic_compare_exchange_strong(&small, &expected, 9) && expected == 7;
    ok &= atomic_exchange(&small, 1) == 7 && (atomic_fetch_or(&small, 6) | atomic_fetch_and(&small, 5)) == 7;
    ok &= atomic_fetch_xor(&small, 1) == 5 && small == 4;
    /* The first call finds the flag clear and sets it, the second finds it set. After the clear
       below, the third call finds it clear again. */
    ok &= !atomic_flag_test_and_set(&flag) && atomic_flag_test_and_set(&flag);
    atomic_flag_clear(&flag);
    ok &= !atomic_flag_test_and_set_explicit(&flag, memory_order_acquire);
    atomic_store_explicit(&small, kill_dependency(11), memory_order_release);
    atomic_thread_fence(memory_order_seq_cst);
    atomic_signal_fence(memory_order_seq_cst);
    ok &= atomic_load_explicit(&small, memory_order_acquire) == 11;
    /* The value 2 means always lock-free. For the 64-bit type that takes more than a plain 32-bit
       load or store. */
    ok &= atomic_is_lock_free(&big) && atomic_is_lock_free(&small) && ATOMIC_LLONG_LOCK_FREE == 2;
    return ok;
}
#endif

int main(void) {
    int ok;
    char *end_text;
    wchar_t wide[16];
    struct tm date;
    mbstate_t state;

    report("own names", own_names());
    /* The sum is 14 * 37 = 518, one '%' from each call. */
    report("specifiers", check_specifiers() == 14 * '%');

    /* The library's error numbers as its functions report them. */
    errno = 0;
    /* 99 is outside the bases strtol accepts, and this library reports that as EDOM with a result
       of 0. */
    ok = strtol("1", &end_text, 99) == 0 && errno == EDOM;
    /* Cleared before each call, because a library function does not set errno to 0 and an old
       value could pass for the new one. */
    errno = 0;
    /* The number is larger than 2147483647, so the result is held at LONG_MAX. */
    ok &= strtol("99999999999", &end_text, 10) == LONG_MAX && errno == ERANGE;
    errno = 0;
    ok &= signal(0, SIG_IGN) == SIG_ERR && errno == EINVAL;
    /* A zeroed object is the initial conversion state, which wcrtomb needs here and which mbsinit
       looks at again further down. */
    memset(&state, 0, sizeof state);
    errno = 0;
    /* The wide array serves as a plain byte buffer. The character must have no multibyte form in
       the locale the program starts in, so the call fails. */
    ok &= wcrtomb((char *)wide, (wchar_t)0x4141, &state) == (size_t)-1 && errno == EILSEQ;
    report("errno values", ok);

    /* stdlib.h and inttypes.h */
    ok = MB_CUR_MAX >= 1 && MB_CUR_MAX <= MB_LEN_MAX && abs(-3) == 3 && labs(-4L) == 4 && llabs(-5LL) == 5;
    /* Division truncates toward zero: -7 / 2 is -3, which leaves a remainder of -1 and not 1. */
    ok &= div(7, 2).quot == 3 && ldiv(-7L, 2L).rem == -1 && lldiv(9LL, 4LL).quot == 2;
    /* Adds 1 first because the absolute value of INTMAX_MIN itself does not fit in intmax_t. */
    ok &= imaxabs(INTMAX_MIN + 1) == INTMAX_MAX && imaxdiv(-9, 4).quot == -2 && imaxdiv(-9, 4).rem == -1;
    /* The lowest value is still in range and must be read without an overflow, up to the end of
       the string. */
    ok &= strtoimax("-9223372036854775808", &end_text, 10) == INTMAX_MIN && *end_text == '\0';
    ok &= strtoumax("ffffffffffffffff", NULL, 16) == UINTMAX_MAX;
    /* Conversion stops at the x and keeps -123. In base 8, 777 is 7 * 64 + 7 * 8 + 7 = 511. */
    ok &= wcstoimax(L"-123x", NULL, 10) == -123 && wcstoumax(L"777", NULL, 8) == 511;
    /* Checks the range of a thousand results, not how they are distributed. */
    for (int i = 0; i < 1000; ++i) {
        int r = rand();
        if (r < 0 || r > RAND_MAX) ok = 0;
    }
    report("stdlib and inttypes", ok);

    /* string.h, wchar.h, wctype.h, ctype.h, locale.h */
    ok = strlen("four") == 4 && strcmp("a", "b") < 0 && wcslen(L"three") == 5;
    ok &= isdigit('7') && !isalpha('7') && toupper('q') == 'Q' && iswalpha(L'z') && towupper(L'z') == L'Z';
    ok &= WEOF == (wint_t)-1 && btowc(-1) == WEOF && mbsinit(&state);
    ok &= setlocale(LC_ALL, NULL) != NULL && localeconv()->decimal_point[0] == '.';
    /* The members not set below must be zero and not leftover stack contents. */
    memset(&date, 0, sizeof date);
    /* Years count from 1900, so 101 is 2001; the day of the month starts at 1, so zero would not
       be a valid date. */
    date.tm_year = 101;
    date.tm_mday = 1;
    ok &= wcsftime(wide, 16, L"%Y", &date) == 4 && wcscmp(wide, L"2001") == 0;
    /* Reuses the wide array as bytes; the size is therefore given in bytes, and %y yields the two
       characters 01. */
    ok &= strftime((char *)wide, sizeof wide, "%y", &date) == 2;
    report("strings and characters", ok);

    /* stdarg.h, setjmp.h, assert.h */
    ok = sum_arguments(1, 2, 3, 0) == 11;
    {
        /* Changed between setjmp and longjmp, so without volatile its value after the jump would
           be indeterminate. */
        volatile int passes = 0;
        int v = setjmp(jump);
        if (v == 0) {
            ++passes;
            jump_back(5);
        }
        /* Reached after the jump has brought 5 back; passes shows that the first branch ran once. */
        ok &= v == 5 && passes == 1;
    }
    assert(ok);
#define NDEBUG
#include <assert.h>
    /* The condition is false, since a string literal is not null, so an active assert would end
       the program here. */
    assert(!"assert is off once NDEBUG is defined");
#undef NDEBUG
#include <assert.h>
    /* assert.h redefines the macro at each inclusion according to NDEBUG, so after the #undef the
       check is active again. */
    assert(ok);
    report("arguments, jumps and assert", ok);

    report("float.h values", check_float_values());
    report("rounding", check_rounding());
    report("classes and exceptions", check_floating_classes());
    report("wide formats", check_streams());

#if __STDC_VERSION__ >= 201112L
    report("atomics", check_atomics());
#else
    /* Prints the same line without a test, so that the output is the same in every language mode. */
    report("atomics", 1);
#endif
    return EXIT_SUCCESS;
}
