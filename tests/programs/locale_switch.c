/* A program that switches between the C locale, German in code page 850
   and Japanese in code page 932 (modules of build/locale, found through
   LOCPATH) and back, and prints what each gives: the conventions of
   localeconv, nl_langinfo items, the classes and case maps of every byte,
   and the conversion of a double-byte text.  Modules that setlocale must
   refuse leave the locale in force. */
#include <ctype.h>
#include <langinfo.h>
#include <limits.h>
#include <locale.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>
#include <wctype.h>

#include "program_test.h"

static void say_hex(unsigned long v, int digits) {
    char text[9];
    text[digits] = '\0';
    for (int i = digits - 1; i >= 0; --i, v >>= 4) text[i] = "0123456789ABCDEF"[v & 15];
    say(text);
}

static void say_int(long v) {
    if (v < 0) {
        say("-");
        v = -v;
    }
    say_unsigned((unsigned long)v);
}

/* A text with its bytes outside printable ASCII as \xNN. */
static void say_text(const char *s) {
    if (s == NULL) {
        say("(null)");
        return;
    }
    say("\"");
    for (; *s != '\0'; ++s) {
        unsigned char c = (unsigned char)*s;
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            char one[2] = {(char)c, '\0'};
            say(one);
        } else {
            say("\\x");
            say_hex(c, 2);
        }
    }
    say("\"");
}

static void show_conventions(void) {
    struct lconv *c = localeconv();
    say("  decimal_point ");
    say_text(c->decimal_point);
    say(" thousands_sep ");
    say_text(c->thousands_sep);
    say(" grouping ");
    say_text(c->grouping);
    say("\n  int_curr_symbol ");
    say_text(c->int_curr_symbol);
    say(" currency_symbol ");
    say_text(c->currency_symbol);
    say(" mon_decimal_point ");
    say_text(c->mon_decimal_point);
    say(" mon_thousands_sep ");
    say_text(c->mon_thousands_sep);
    say("\n  positive_sign ");
    say_text(c->positive_sign);
    say(" negative_sign ");
    say_text(c->negative_sign);
    say(" values");
    const char values[] = {c->int_frac_digits, c->frac_digits,    c->p_cs_precedes, c->p_sep_by_space,
                           c->n_cs_precedes,   c->n_sep_by_space, c->p_sign_posn,   c->n_sign_posn};
    for (int i = 0; i < 8; ++i) {
        say(" ");
        say_int((unsigned char)values[i] == CHAR_MAX ? -1 : values[i]);
    }
    say("\n");
}

static void show_items(void) {
    static const nl_item items[] = {CODESET, D_T_FMT, D_FMT, T_FMT, T_FMT_AMPM, AM_STR, PM_STR, ABDAY_1, DAY_7,
                                    ABMON_3, MON_3, MON_12, RADIXCHAR, THOUSEP, YESEXPR, NOEXPR, CRNCYSTR};
    for (unsigned i = 0; i < sizeof items / sizeof items[0]; ++i) {
        say(i % 6 == 0 ? "  " : " ");
        say_text(nl_langinfo(items[i]));
        if (i % 6 == 5) say("\n");
    }
    say("\n");
}

/* One line per 16 bytes: for each byte its classes (a letter each: a alpha,
   d digit, x xdigit, s space, p punct, c cntrl, l lower, u upper, g graph,
   r print, b blank), "-" for none, then the byte toupper and tolower give
   when they change it. */
static void show_bytes(void) {
    static int (*const tests[])(int) = {isalpha, isdigit, isxdigit, isspace, ispunct, iscntrl,
                                        islower, isupper, isgraph,  isprint, isblank};
    static const char letters[] = "adxspclugrb";
    for (int c = 0; c < 256; ++c) {
        if (c % 8 == 0) say("  ");
        say_hex((unsigned)c, 2);
        say(":");
        int any = 0;
        for (int t = 0; t < 11; ++t) {
            /* The macro and the function must agree. */
            int by_macro = 0;
            switch (t) {
            case 0: by_macro = isalpha(c) != 0; break;
            case 1: by_macro = isdigit(c) != 0; break;
            case 2: by_macro = isxdigit(c) != 0; break;
            case 3: by_macro = isspace(c) != 0; break;
            case 4: by_macro = ispunct(c) != 0; break;
            case 5: by_macro = iscntrl(c) != 0; break;
            case 6: by_macro = islower(c) != 0; break;
            case 7: by_macro = isupper(c) != 0; break;
            case 8: by_macro = isgraph(c) != 0; break;
            case 9: by_macro = isprint(c) != 0; break;
            default: by_macro = isblank(c) != 0; break;
            }
            if (by_macro != (tests[t](c) != 0)) say("!");
            if (by_macro) {
                char one[2] = {letters[t], '\0'};
                say(one);
                any = 1;
            }
        }
        if (!any) say("-");
        if (toupper(c) != c) {
            say(">");
            say_hex((unsigned)toupper(c), 2);
        }
        if (tolower(c) != c) {
            say("<");
            say_hex((unsigned)tolower(c), 2);
        }
        say(c % 8 == 7 ? "\n" : " ");
    }
}

static void show_conversion(void) {
    /* "Nihongo" in code page 932, an ASCII letter, and a lead byte before
       the terminator. */
    const char text[] = "\x93\xfa\x96\x7b\x8c\xea" "A";
    wchar_t wide[8];
    size_t n = mbstowcs(wide, text, 8);
    say("  mbstowcs ");
    say_int((long)n);
    for (size_t i = 0; i < n && n != (size_t)-1; ++i) {
        say(" ");
        say_hex(wide[i], 4);
        say(iswalpha(wide[i]) ? "a" : "-");
    }
    char back[16];
    say(" wcstombs ");
    say_int(n == (size_t)-1 ? -2 : (long)wcstombs(back, wide, sizeof back));
    say(" mblen");
    for (const char *p = text; *p != '\0';) {
        int len = mblen(p, MB_CUR_MAX);
        say(" ");
        say_int(len);
        p += len > 0 ? len : 1;
    }
    say(" lead-before-end ");
    say_int(mblen("\x93", 2));
    mbstate_t state;
    memset(&state, 0, sizeof state);
    wchar_t wc = 0;
    size_t first = mbrtowc(&wc, "\x93", 1, &state);
    size_t second = mbrtowc(&wc, "\xfa", 1, &state);
    say(" mbrtowc ");
    say_int((long)first);
    say(" ");
    say_int((long)second);
    say(" ");
    say_hex(wc, 4);
    say(" MB_CUR_MAX ");
    say_int((long)MB_CUR_MAX);
    say("\n");
}

static void show(const char *request) {
    const char *got = setlocale(LC_ALL, request);
    say("setlocale(LC_ALL, ");
    say_text(request);
    say(") = ");
    say_text(got);
    say("\n");
    show_conventions();
    show_items();
    show_bytes();
    show_conversion();
}

int main(void) {
    say("start ");
    say_text(setlocale(LC_ALL, NULL));
    say("\n");
    show("C");
    show("de_DE");
    show("ja_JP.QMT-932");
    static const char *const refused[] = {"xx_NULL", "xx_MAGIC", "xx_VERSION", "xx_NOENTRY", "xx_NONE"};
    for (unsigned i = 0; i < 5; ++i) {
        say("setlocale(LC_NUMERIC, ");
        say_text(refused[i]);
        say(") = ");
        say_text(setlocale(LC_NUMERIC, refused[i]));
        say(", in force ");
        say_text(setlocale(LC_ALL, NULL));
        say("\n");
    }
    say("LC_NUMERIC de_DE: ");
    say_text(setlocale(LC_NUMERIC, "de_DE"));
    say(" -> ");
    say_text(setlocale(LC_ALL, NULL));
    say("\n");
    show_conventions();
    show("C");
    return 0;
}
