/* The wide printf functions on a stream in code page 932 (a module of
   build/locale, found through LOCPATH): a wide character with no form in
   the code page (0x8100, whose trail byte would be 0) is left out, the
   rest of the output is still written, and the result is minus the
   characters before it, minus 2. */
#include <locale.h>
#include <stdio.h>
#include <wchar.h>

int main(void) {
    if (setlocale(LC_ALL, "ja_JP.QMT-932") == NULL) {
        printf("ja_JP is not there\n");
        return 1;
    }
    FILE *f = fopen("wide.txt", "wb");
    if (f == NULL) return 1;
    const wchar_t text[] = {'a', 0x8100, 'b', 0x93FA, 0};
    int first = fwprintf(f, L"[%ls|%d]", text, 42);
    int second = fwprintf(f, L"<%lc>", (wint_t)0x967B);
    fclose(f);
    printf("results %d %d\n", first, second);
    f = fopen("wide.txt", "rb");
    if (f == NULL) return 1;
    int c;
    while ((c = fgetc(f)) != EOF) printf(" %02X", c);
    printf("\n");
    fclose(f);
    return 0;
}
