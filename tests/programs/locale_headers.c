/* Portable C99 code that uses the locale, character and multibyte headers
   (and the integer headers they pull in) builds unchanged and runs. */
#include <ctype.h>
#include <inttypes.h>
#include <langinfo.h>
#include <limits.h>
#include <locale.h>
#include <stdbool.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>
#include <wctype.h>
int main(void) {
    bool ok = true;
    setlocale(LC_ALL, "");
    struct lconv *lc = localeconv();
    mbstate_t st;
    memset(&st, 0, sizeof st);
    wchar_t wc = L'a';
    char buf[MB_LEN_MAX];
    size_t n = wcrtomb(buf, wc, &st);
    wint_t w = btowc('a');
    int b = wctob(w);
    wctype_t t = wctype("alpha");
    wctrans_t tr = wctrans("toupper");
    intmax_t im = INTMAX_MAX;
    uint64_t u = UINT64_C(5);
    char *info = nl_langinfo(CODESET);
    long long ll = LLONG_MAX;
    int x = isalpha('a') + toupper('b') + iswctype(w, t) + (int)towctrans(w, tr) + mbsinit(&st) + (int)MB_CUR_MAX;
    (void)lc; (void)n; (void)b; (void)im; (void)u; (void)info; (void)ll; (void)PRId64; (void)SCNu32;
    return ok && x > 0 && CHAR_BIT == 8 && WEOF != 0 && WCHAR_MAX > 0 ? 0 : 1;
}
