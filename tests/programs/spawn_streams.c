/* A parent and its child talk through streams: the child (this program run
   again) writes lines to a file whose name has a blank in it and to the
   standard output they share, the parent reads the file back with fgets.
   The parent writes out what its standard output holds before each start,
   so the lines come in the order they were written. */
#include <process.h>
#include <stdio.h>
#include <string.h>

static int child(const char *file, const char *word) {
    FILE *out = fopen(file, "w");
    if (out == NULL) return 20;
    fputs("first line from the child\n", out);
    fputs(word, out);
    fputs("\n", out);
    fclose(out);
    fputs("the child on standard output\n", stdout);
    return 4;
}

static void show(const char *file) {
    char line[100];
    FILE *in = fopen(file, "r");
    if (in == NULL) {
        fputs("no file\n", stdout);
        return;
    }
    while (fgets(line, sizeof line, in) != NULL) {
        fputs("  read: ", stdout);
        fputs(line, stdout);
    }
    fclose(in);
}

int main(int argc, char **argv) {
    if (argc == 3) return child(argv[1], argv[2]);
    static char self[300];
    size_t n = strlen(argv[0]);
    memcpy(self, argv[0], n);
    self[n] = '.';
    fputs("parent before the child\n", stdout);
    fflush(stdout);
    int r = _spawnl(P_WAIT, self, "child", "out file.txt", "\"quoted\" words", (char *)NULL);
    fputs(r == 4 ? "the child ended with 4\n" : "the child ended otherwise\n", stdout);
    show("out file.txt");
    fflush(stdout);
    int pid = _spawnl(P_NOWAIT, self, "child", "second file", "again", (char *)NULL);
    int status = 0;
    if (pid > 0 && _cwait(&status, pid, WAIT_CHILD) == pid && status == 0x400)
        fputs("the second child ended with 4 too\n", stdout);
    show("second file");
    return 0;
}
