/* Child processes: the program runs itself as its own child (its name with
   a final dot, which stands for no extension) synchronously and
   asynchronously, reads the child's exit code through the spawn's result,
   _cwait and the status word, and the child's output through a file and
   through the standard output they share.  Arguments with blanks, quotes,
   backslashes and empty ones arrive as they were passed; a changed
   environment reaches the child whole, even an entry that grew in place
   after _putenv took it. */
#include <errno.h>
#include <process.h>
#include <stdlib.h>
#include <string.h>
#include <vrx_sys.h>
#include "program_test.h"

static const char *const tricky[] = {"plain", "two words", "", "say \"hi\"", "back\\slash\\",
                                     "trailing\\\\", "tab\there", "\\\"", "a\\\\\"b", 0};

static void write_file(const char *name, const char *text) {
    unsigned long handle = 0, action = 0, written = 0;
    if (_SysOpenFile(0x12, 0x41, 0, name, &handle, &action) != 0) return;
    _SysWriteFile(handle, text, program_text_length(text), &written);
    _SysCloseFile(handle);
}

static void show_file(const char *name) {
    unsigned long handle = 0, action = 0, got = 0;
    char text[200];
    if (_SysOpenFile(0x01, 0x40, 0, name, &handle, &action) != 0) {
        say("(no file)\n");
        return;
    }
    if (_SysReadFile(handle, text, sizeof text - 1, &got) != 0) got = 0;
    _SysCloseFile(handle);
    text[got] = '\0';
    say(text);
}

static int child(int argc, char **argv) {
    const char *what = argv[1];
    if (strcmp(what, "args") == 0) {
        int n = 0;
        while (tricky[n] != 0) ++n;
        int intact = argc == n + 2;
        for (int i = 0; intact && i < n; ++i) intact = strcmp(argv[i + 2], tricky[i]) == 0;
        write_file("child.out", intact ? "child: arguments intact\n" : "child: arguments changed\n");
        return 3;
    }
    if (strcmp(what, "exit7") == 0) return 7;
    if (strcmp(what, "say") == 0) {
        say("child: on the shared standard output\n");
        return 0;
    }
    if (strcmp(what, "env") == 0) {
        const char *greeting = getenv("GREETING");
        const char *grown = getenv("GROWN");
        int ok = greeting != 0 && strcmp(greeting, "hello") == 0 && grown != 0 && strlen(grown) == 60 &&
                 grown[59] == 'z' && getenv("REMOVED") == 0;
        return ok ? 0 : 1;
    }
    if (strcmp(what, "only") == 0) {
        /* The environment array given, and nothing else. */
        const char *greeting = getenv("GREETING");
        return greeting != 0 && strcmp(greeting, "given") == 0 && getenv("PATH") == 0 ? 0 : 1;
    }
    return 50;
}

static char self[300];

int main(int argc, char **argv) {
    if (argc > 1) return child(argc, argv);
    unsigned long n = program_text_length(argv[0]);
    memcpy(self, argv[0], n);
    self[n] = '.';

    const char *args[16] = {"spawn_child", "args"};
    int count = 2;
    for (int i = 0; tricky[i] != 0; ++i) args[count++] = tricky[i];
    args[count] = 0;
    int r = _spawnv(P_WAIT, self, (char *const *)args);
    say(r == 3 ? "wait mode gave the exit code 3\n" : "wait mode gave something else\n");
    show_file("child.out");

    r = _spawnl(P_WAIT, self, "spawn_child", "say", (char *)0);
    say(r == 0 ? "the child's output came first\n" : "the child failed\n");

    int pid = _spawnl(P_NOWAIT, self, "spawn_child", "exit7", (char *)0);
    int status = -1;
    int waited = pid > 0 ? _cwait(&status, pid, WAIT_CHILD) : -1;
    say(pid > 0 && waited == pid && status == 0x0700 ? "no-wait mode, then _cwait: status 0x0700\n"
                                                     : "no-wait mode went wrong\n");
    pid = _spawnl(P_NOWAIT, self, "spawn_child", "exit7", (char *)0);
    waited = _wait(&status);
    say(waited == pid && status == 0x0700 ? "_wait found it too\n" : "_wait went wrong\n");
    errno = 0;
    say(_wait(&status) == -1 && errno == 34 ? "_wait with no child: errno 34\n" : "_wait with no child wrong\n");

    /* An abnormal end: killed by a signal. */
    r = _spawnlp(P_WAIT, "sh.", "sh", "-c", "kill -9 $$", (char *)0);
    say(r == 99 ? "a killed child gives 99\n" : "a killed child gives something else\n");
    pid = _spawnlp(P_NOWAIT, "sh.", "sh", "-c", "kill -9 $$", (char *)0);
    errno = 0;
    status = -1;
    r = _cwait(&status, pid, WAIT_CHILD);
    say(r == -1 && errno == 35 && status == 3 ? "_cwait of a killed child: errno 35, status 3\n"
                                              : "_cwait of a killed child wrong\n");

    errno = 0;
    say(_spawnv(5, self, (char *const *)args) == -1 && errno == 36 ? "mode 5: errno 36\n" : "mode 5 accepted\n");
    errno = 0;
    say(_spawnl(P_WAIT, "no_such_program", "x", (char *)0) == -1 && errno == 23 ? "a missing program: errno 23\n"
                                                                               : "a missing program wrong\n");
    errno = 0;
    say(_cwait(&status, pid, 7) == -1 && errno == 36 ? "_cwait action 7: errno 36\n" : "_cwait action 7 accepted\n");

    /* The environment as _putenv left it; GROWN is changed in place after
       _putenv took it, to a longer value. */
    static char grown[80] = "GROWN=a";
    _putenv("GREETING=hello");
    _putenv("REMOVED=soon");
    _putenv("REMOVED");
    _putenv(grown);
    for (int i = 7; i < 66; ++i) grown[i] = 'y';
    grown[65] = 'z';
    grown[66] = '\0';
    r = _spawnl(P_WAIT, self, "spawn_child", "env", (char *)0);
    say(r == 0 ? "the child saw the changed environment\n" : "the child saw another environment\n");
    const char *given[] = {"GREETING=given", 0};
    r = _spawnle(P_WAIT, self, "spawn_child", "only", (char *)0, given);
    say(r == 0 ? "the child saw only the environment given\n" : "the child saw more\n");
    say(_getpid() > 1 ? "_getpid gives the process\n" : "_getpid wrong\n");
    return 0;
}
