/* Memory files from a program: "type=memory" streams shared by name, the
   data-definition option memory(y), positions, wide characters, remove and
   rename of memory and disk files (across drives too). */
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "program_test.h"

/* The sign is printed by hand because say_unsigned takes an unsigned value. */
static void show(const char *label, long n) {
    say(label);
    say(" ");
    if (n < 0) {
        say("-");
        n = -n;
    }
    say_unsigned((unsigned long)n);
    say("\n");
}

int main(void) {
    static char data[10000];
    /* The repeating alphabet makes each byte follow from its offset: offset 4090 holds 'A' + 4090
       % 26, which is 'I', code 73. */
    for (unsigned i = 0; i < sizeof data; ++i) data[i] = (char)('A' + i % 26);
    show("memory files used", _MemoryFileUsed);
    FILE *w = fopen("notes", "w+b, type=memory");
    if (w == NULL) return 1;
    show("written", (long)fwrite(data, 1, sizeof data, w));
    show("told", ftell(w));
    FILE *r = fopen("notes", "rb");
    /* w is still open here. errno is printed only if the open is refused, and 0 stands for an open
       that succeeded. */
    show("second writer", fopen("notes", "w") == NULL ? errno : 0);
    char back[10000];
    show("read by another stream", (long)fread(back, 1, sizeof back, r));
    show("same bytes", memcmp(back, data, sizeof data) == 0);
    fpos_t mark;
    fseek(r, 4090, SEEK_SET);
    /* The mark is taken before fgetc advances, so it names offset 4090 itself. The rewind below
       moves away from it, so the second read matches only if fsetpos really restores the position. */
    fgetpos(r, &mark);
    show("at mark", fgetc(r));
    rewind(r);
    fsetpos(r, &mark);
    show("back at mark", fgetc(r));
    show("seek past the end for reading", fseek(r, 20000, SEEK_SET) == 0 ? 0 : errno);
    show("remove while open", remove("notes") == 0 ? 0 : errno);
    fclose(r);
    fclose(w);

    /* A data-definition name can make a memory file too. */
    FILE *dd = fopen("dd:MEMOUT", "w");
    /* The definition of MEMOUT comes from outside the program and has to lead to kept.txt, which
       is opened by that name below. */
    if (dd == NULL) return 2;
    fputws(L"wide\n", dd);
    fclose(dd);
    FILE *f = fopen("kept.txt", "r");
    char line[16] = "";
    fgets(line, sizeof line, f);
    say(line);
    fclose(f);
    show("renamed", rename("kept.txt", "moved.txt"));
    show("old name", fopen("kept.txt", "r") == NULL ? errno : 0);
    show("removed", remove("moved.txt"));
    show("removed again", remove("moved.txt") == 0 ? 0 : errno);

    /* Disk files. */
    f = fopen("disk.txt", "w");
    fputs("disk\n", f);
    fclose(f);
    /* disk.txt must still exist after this call, because the next two renames start from it. */
    show("rename across drives", rename("disk.txt", "D:\\vrx-memory-files-no-such-target.txt") == 0 ? 0 : errno);
    f = fopen("other.txt", "w");
    fclose(f);
    show("rename onto a file", rename("disk.txt", "other.txt") == 0 ? 0 : errno);
    show("rename disk", rename("disk.txt", "third.txt"));
    /* Clears away both remaining disk files, so the next remove has a missing name to report. The
       sum is 0 only when both calls succeed. */
    show("remove disk", remove("third.txt") + remove("other.txt"));
    show("remove missing", remove("third.txt") == 0 ? 0 : errno);
    show("remove empty name", remove("") == 0 ? 0 : errno);
    return 0;
}
