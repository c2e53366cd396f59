/* Path text in a double-byte code page (932): a trail byte that has the
   value of a backslash or a dot is part of its character, never a
   separator, in _splitpath and _makepath. */
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void show(const char *label, const char *text) {
    fputs(label, stdout);
    fputs(": ", stdout);
    if (text == NULL) {
        puts("(null)");
        return;
    }
    for (const unsigned char *p = (const unsigned char *)text; *p != 0; ++p) {
        if (*p >= 0x80) {
            static const char hex[] = "0123456789abcdef";
            char esc[5] = {'<', hex[*p >> 4], hex[*p & 15], '>', 0};
            fputs(esc, stdout);
        } else {
            putchar(*p);
        }
    }
    putchar('\n');
}

int main(void) {
    char drive[_MAX_DRIVE], dir[_MAX_DIR], name[_MAX_FNAME], ext[_MAX_EXT];
    /* \x95\x5c and \x83\x5c end in a backslash's byte; \x81\x2e in a dot's. */
    _splitpath("c:\\d\x95\x5c\\f\x83\x5c.t\x81\x2e", drive, dir, name, ext);
    show("drive", drive);
    show("dir", dir);
    show("name", name);
    show("ext", ext);
    _splitpath("\x95\x5c", drive, dir, name, ext);
    show("dir", dir);
    show("name", name);

    char path[_MAX_PATH];
    _makepath(path, "c", "\\d\x95\x5c", "f", "x");
    show("made", path);

    /* The system's names split at a trail byte of a backslash's value, so
       _fullpath is shown here only with a character that has none. */
    char full[_MAX_PATH];
    show("full", _fullpath(full, "C:\\a\x88\x9f/", sizeof full));
    /* A lead byte with nothing after it is no character. */
    errno = 0;
    show("full", _fullpath(full, "C:\\a\x88", sizeof full));
    fputs(errno == 4 ? "errno 4\n" : "other errno\n", stdout);
    return 0;
}
