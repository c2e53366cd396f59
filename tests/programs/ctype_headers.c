/* The character headers as a portable C program uses them: the macros and
   the functions agree for every byte, and the multibyte functions of the C
   locale treat code page 850 as single-byte. */
#include <ctype.h>
#include <inttypes.h>
#include <limits.h>
#include <locale.h>
#include <stdbool.h>
#include <stdlib.h>
#include <wchar.h>
#include <wctype.h>

#include "program_test.h"

#ifndef EOF
#define EOF (-1) /* stdio.h is not needed here */
#endif

/* say_unsigned takes no sign, so the minus goes out first and the magnitude follows. v must be
   above LONG_MIN, whose negation does not fit a long. */
static void say_int(long v) {
    if (v < 0) {
        say("-");
        v = -v;
    }
    say_unsigned((unsigned long)v);
}

/* Without a parenthesis after it a name is not expanded as a function-like macro, so these are the
   real functions. The order must match macro[] in main, which is compared index by index. */
static int (*const functions[])(int) = {isalnum, isalpha, isblank, iscntrl, isdigit, isgraph,
                                        islower, isprint, ispunct, isspace, isupper, isxdigit};

int main(void) {
    int counts[12] = {0};
    bool same = true;
    for (int c = EOF; c <= UCHAR_MAX; ++c) {
        int macro[12] = {isalnum(c), isalpha(c), isblank(c), iscntrl(c), isdigit(c), isgraph(c),
                         islower(c), isprint(c), ispunct(c), isspace(c), isupper(c), isxdigit(c)};
        for (int i = 0; i < 12; ++i) {
            /* Compares the returned values, not just their truth: 1 against 4 would count as a
               difference. */
            if (macro[i] != (functions[i])(c)) same = false;
            if (macro[i]) counts[i]++;
        }
        if (toupper(c) != (toupper)(c) || tolower(c) != (tolower)(c)) same = false;
    }
    say(same ? "macros and functions agree\n" : "macros and functions differ\n");
    say("class sizes:");
    for (int i = 0; i < 12; ++i) {
        say(" ");
        say_int(counts[i]);
    }
    say("\ntoupper(EOF) ");
    say_int(toupper(EOF));
    say(" toupper('a') ");
    say_int(toupper('a'));
    say(" isspace(' ') ");
    say_int(isspace(' '));
    say("\nMB_CUR_MAX ");
    say_int(MB_CUR_MAX);
    say(" MB_LEN_MAX ");
    say_int(MB_LEN_MAX);
    say(" CHAR_MAX ");
    say_int(CHAR_MAX);
    wchar_t wc = 0;
    say("\nmbtowc ");
    /* Two bytes are offered, but a single-byte code page takes just the first: a result of 1 shows
       that 0x81 was not joined with 0x40. */
    say_int(mbtowc(&wc, "\x81\x40", 2));
    say(" wc ");
    say_int(wc);
    say(" mblen ");
    say_int(mblen("\x81", 1));
    mbstate_t state = 0;
    say("\nmbrtowc ");
    say_int((long)mbrtowc(&wc, "z", 1, &state));
    say(" mbsinit ");
    say_int(mbsinit(&state));
    say("\niswalpha(0x4E00) ");
    say_int(iswalpha(0x4E00));
    say(" wctype(alpha) ");
    say_int((long)wctype("alpha"));
    say(" towupper('q') ");
    say_int((long)towupper(L'q'));
    /* The format macros are string literals joined to their neighbours, so their own text is
       printed. */
    say(" PRId64 " PRId64 " SCNx8 " SCNx8 "\n");
    return 0;
}
