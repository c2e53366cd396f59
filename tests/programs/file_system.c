/* The file system functions as a program uses them, with a second drive (D:
   is the test's work directory) and both separators: directories and the
   current directory of each drive, full names, status, times, access,
   permissions, the search along a variable, path parts and temporary files. */
#include <direct.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/utime.h>

#include "program_test.h"

static void show(const char *label, const char *text) {
    fputs(label, stdout);
    fputs(": ", stdout);
    puts(text != NULL ? text : "(null)");
}

static void show_number(const char *label, long value) {
    char digits[16];
    show(label, _ltoa(value, digits, 10));
}

/* In radix 16 _ltoa treats the value as unsigned, so a negative one shows its bit pattern without
   a minus sign. */
static void show_hex(const char *label, long value) {
    char digits[16];
    show(label, _ltoa(value, digits, 16));
}

int main(void) {
    char buffer[_MAX_PATH];
    /* Drives count from 1 for A:, so 4 is D: and 3 is C:. Each step that must succeed returns its
       own exit code, which tells where the run stopped. */
    if (_chdrive(4) != 0) return 1;
    show_number("drive", _getdrive());
    show("cwd", _getcwd(buffer, sizeof buffer));
    /* The parent has to come first. _mkdir fails on an existing directory, so the work directory
       must not hold "one" yet. */
    if (_mkdir("D:/one") != 0 || _mkdir("d:\\one\\two") != 0) return 2;
    if (_chdir("D:\\one/two") != 0) return 3;
    show("cwd", _getcwd(buffer, sizeof buffer));
    /* With C: current, _getdcwd(4) has to report the directory remembered for D:. */
    if (_chdrive(3) != 0) return 4;
    show("drive D", _getdcwd(4, buffer, sizeof buffer));
    /* A directory of D: changes without D: becoming current. */
    if (_chdir("D:..") != 0) return 5;
    show_number("drive", _getdrive());
    /* ".." was taken from D:'s own directory, \one\two, so D: now stands in \one; the bare "D:"
       below resolves against that. */
    show("drive D", _getdcwd(4, buffer, sizeof buffer));
    show("full D:", _fullpath(buffer, "D:", sizeof buffer));
    show("full d:two/", _fullpath(buffer, "d:two/", sizeof buffer));
    show("full D:\\", _fullpath(buffer, "D:\\", sizeof buffer));

    FILE *f = fopen("D:\\one\\prog.exe", "w");
    if (f == NULL) return 6;
    /* There is no newline that text mode could widen to CR LF, so the size shown is 5. */
    fputs("12345", f);
    fclose(f);
    struct stat st;
    if (stat("D:\\one\\prog.exe", &st) != 0) return 7;
    show_hex("mode", st.st_mode);
    show_number("device", st.st_dev);
    show_number("size", st.st_size);
    /* The access time comes first, then the modification time. */
    struct utimbuf times = {1000000000, 1200000001};
    if (utime("d:/one/prog.exe", &times) != 0) return 8;
    struct __stat full;
    if (__stat("d:/one/prog.exe", &full) != 0) return 9;
    show_number("modified", (long)full.st_mtime);
    show_number("accessed", (long)full.st_atime);
    if (stat("D:\\one", &st) != 0) return 10;
    show_hex("directory mode", st.st_mode);
    show_number("missing", stat("D:\\one\\none", &st));

    show_number("chmod", _chmod("D:\\one\\prog.exe", S_IREAD));
    show_number("exists", _access("D:\\one\\prog.exe", 0));
    if (stat("D:\\one\\prog.exe", &st) != 0) return 11;
    show_hex("read-only mode", st.st_mode);
    _chmod("D:\\one\\prog.exe", S_IREAD | S_IWRITE);

    _searchenv("prog.exe", "MYPATH", buffer);
    show("search", buffer);
    /* buffer still holds the previous hit; a failed search leaves an empty string, so nothing
       follows the label. */
    _searchenv("nothing.exe", "MYPATH", buffer);
    show("search", buffer);

    char drive[_MAX_DRIVE], dir[_MAX_DIR], name[_MAX_FNAME], ext[_MAX_EXT];
    /* Only the last dot after the last separator starts the extension: the name is "archive.tar",
       the extension ".gz", and the dot in "one.d" stays in the directory. */
    _splitpath("d:\\one.d/two\\archive.tar.gz", drive, dir, name, ext);
    show("drive part", drive);
    show("dir part", dir);
    show("name part", name);
    show("ext part", ext);
    /* _makepath supplies the missing colon, separator and dot: d:\one\name.txt. */
    _makepath(buffer, "d", "\\one", "name", "txt");
    show("made", buffer);

    char *temp = tmpnam(NULL);
    show_number("tmpnam in TMP", temp != NULL && strncmp(temp, "D:\\one\\", 7) == 0);
    show_number("tmpnam length", (long)strlen(temp));
    FILE *t = tmpfile();
    if (t == NULL) return 12;
    fputs("scratch", t);
    /* _rmtmp closes and deletes the tmpfile stream and returns how many it removed, so t must not
       be used or closed afterwards. */
    show_number("rmtmp", _rmtmp());
    char *named = _tempnam(NULL, "ab");
    show_number("tempnam length", (long)strlen(named));
    /* _tempnam allocates its result, which the caller frees; the name from tmpnam(NULL) is in the
       library's own buffer and is not freed. */
    free(named);

    /* This works because "two" is empty and no longer D:'s current directory; the second attempt
       shows the failure result. */
    if (_rmdir("D:\\one\\two") != 0) return 13;
    show_number("rmdir twice", _rmdir("D:\\one\\two"));
    return 0;
}
