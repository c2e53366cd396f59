/* scanf's "%[" and "%s" read double-byte characters of code page 932 whole
   (a module of build/locale, found through LOCPATH): a trail byte that is
   a ']' or a backslash is no character of its own, a set may hold
   double-byte members, and a width never cuts a character in half.  The
   bytes stored are printed in hexadecimal so that the expected output is
   plain. */
#include <locale.h>
#include <stdio.h>
#include <string.h>

static void show(const char *label, int fields, const char *s, const char *rest) {
    printf("%s: %d", label, fields);
    for (; *s != '\0'; ++s) printf(" %02X", (unsigned char)*s);
    printf(" |");
    for (; *rest != '\0'; ++rest) printf(" %02X", (unsigned char)*rest);
    printf("\n");
}

int main(void) {
    if (setlocale(LC_ALL, "ja_JP.QMT-932") == NULL) {
        printf("ja_JP is not there\n");
        return 1;
    }
    char got[16], rest[16];
    /* 0x95 0x5C is one character whose trail byte is a backslash. */
    memset(got, 0, sizeof got), memset(rest, 0, sizeof rest);
    int fields = sscanf("\x95\x5c\\x", "%[^\\]%s", got, rest);
    show("%[^\\]", fields, got, rest);
    /* 0x93 0x5D: the trail byte is a ']'. */
    memset(got, 0, sizeof got), memset(rest, 0, sizeof rest);
    fields = sscanf("\x93\x5d\x41]z", "%[^]]%s", got, rest);
    show("%[^]]", fields, got, rest);
    /* A set of one double-byte member, itself ending in ']'. */
    const char *volatile member = "%[\x93\x5d]%s";
    memset(got, 0, sizeof got), memset(rest, 0, sizeof rest);
    fields = sscanf("\x93\x5d\x93\x5d]\x93\xfa", member, got, rest);
    show("%[member]", fields, got, rest);
    /* A width of 3 takes one character of two bytes, not a half. */
    memset(got, 0, sizeof got), memset(rest, 0, sizeof rest);
    fields = sscanf("\x93\xfa\x96\x7b", "%3s%s", got, rest);
    show("%3s", fields, got, rest);
    memset(got, 0, sizeof got), memset(rest, 0, sizeof rest);
    fields = sscanf("a\x93\xfa", "%2[^,]%s", got, rest);
    show("%2[^,]", fields, got, rest);
    /* A lead byte before white space is a byte of its own. */
    memset(got, 0, sizeof got), memset(rest, 0, sizeof rest);
    fields = sscanf("x\x93 y", "%s%s", got, rest);
    show("%s lead", fields, got, rest);
    return 0;
}
