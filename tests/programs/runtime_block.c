/* A program finds the runtime block through _PGLOBAL_PTR, its environment
   through _environ and the block's count and size fields, and writes through
   the system interface layer. */
#include <errno.h>
#include <stdlib.h>
#include <vrx_runtime.h>
#include "program_test.h"

static unsigned long length(const char *s) {
    unsigned long n = 0;
    while (s[n] != '\0') ++n;
    return n;
}

static int same(const char *a, const char *b, unsigned long n) {
    for (unsigned long i = 0; i < n; ++i)
        if (a[i] != b[i]) return 0;
    return 1;
}

int main(int argc, char **argv) {
    _RuntimeGlobals *g = _PGLOBAL_PTR;
    if (same(g->eye_catcher, "QVR3GLOB", 8)) say("eye-catcher QVR3GLOB\n");

    unsigned long count = 0, size = 0;
    for (char **e = _environ; *e != 0; ++e) {
        ++count;
        size += length(*e) + 1;
    }
    if (count == 2 && g->env_count == count && g->env_size == size && g->env_array == _environ)
        say("environment 2 strings\n");
    if (same(_environ[0], "FIRST=1", 8) && same(_environ[1], "SECOND=two", 11)) say("environment in order\n");
    if (_osmode == 1 && _osmajor == 20) say("version ok\n");
    if (g->process->command_line != 0 && argc == 1 && argv[0] != 0) say("command line ok\n");
    errno = 0;
    _terminate(99);
}
