/* The printf and scanf families with multibyte and wide characters in
   Japanese, code page 932 (a module of build/locale, found through
   LOCPATH): "%ls" and "%C" of wide characters, the wide engine's "%s" of a
   multibyte string, "%ls" reading into wide characters, "%.Ns" of
   double-byte text; the wide values are printed in hexadecimal so that
   the expected output is plain. */
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void show_wide(const char *label, const wchar_t *w) {
    printf("%s:", label);
    for (; *w != 0; ++w) printf(" %04X", (unsigned)*w);
    printf("\n");
}

static void show_bytes(const char *label, const char *s, int n) {
    printf("%s (%d):", label, n);
    for (; *s != '\0'; ++s) printf(" %02X", (unsigned char)*s);
    printf("\n");
}

int main(void) {
    if (setlocale(LC_ALL, "ja_JP.QMT-932") == NULL) {
        printf("ja_JP is not there\n");
        return 1;
    }
    const char nihongo[] = "\x93\xfa\x96\x7b\x8c\xea";
    wchar_t wide[16];
    size_t n = mbstowcs(wide, nihongo, 16);
    printf("mbstowcs: %d\n", (int)n);
    show_wide("wide", wide);

    /* Formats the compiler would judge by C's rules are reached through a
       pointer: '#' with "%ls" and "%C" of a double-byte character are this
       library's. */
    char out[64];
    const char *volatile wide_format = "[%ls|%C|%.4ls]";
    int r = sprintf(out, wide_format, wide, wide[1], wide);
    show_bytes("sprintf %ls %C %.4ls", out, r);
    const char *volatile counted = "[%#.2ls]"; /* '#': the precision counts wide characters */
    r = sprintf(out, counted, wide);
    show_bytes("sprintf %#.2ls", out, r);

    /* "%.Ns": a precision that ends between the two bytes of a character
       leaves the character out instead of printing its lead byte alone. */
    static const struct {
        const char *format;
        const char *text;
    } precisions[] = {
        {"[%.3s]", "\x93\xfa\x96\x7b"}, {"[%.1s]", "\x93\xfa"}, {"[%.4s]", "\x93\xfa\x96\x7b"},
        {"[%-4.3s]", "\x93\xfa\x96\x7b"}, {"[%.2s]", "a\x93\xfa"},
    };
    for (unsigned i = 0; i < sizeof precisions / sizeof precisions[0]; ++i) {
        const char *volatile format = precisions[i].format;
        r = sprintf(out, format, precisions[i].text);
        show_bytes(precisions[i].format, out, r);
    }

    wchar_t wout[32];
    r = swprintf(wout, 32, L"<%s|%c>", nihongo, 'A');
    printf("swprintf returned %d\n", r);
    show_wide("swprintf %s %c", wout);

    wchar_t read[8] = {0};
    char narrow[16] = "";
    int fields = sscanf("\x93\xfa\x96\x7b \x8c\xea", "%ls %s", read, narrow);
    printf("sscanf: %d\n", fields);
    show_wide("  %ls", read);
    show_bytes("  %s", narrow, (int)strlen(narrow));
    fields = swscanf(wide, L"%2s", narrow);
    printf("swscanf: %d\n", fields);
    show_bytes("  %2s", narrow, (int)strlen(narrow));
    return 0;
}
