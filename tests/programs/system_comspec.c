/* COMSPEC names the command processor; the command's arguments reach it
   whole, blanks, quotes and all. */
#include <stdlib.h>
#include "program_test.h"

int main(void) {
    say(system("printf '%s|' \"a b\" 'c  \"d\"' e; echo") == 0 ? "done\n" : "failed\n");
    _putenv("COMSPEC=/nonexistent/cmd.exe");
    say(system(0) == 0 ? "a COMSPEC that names nothing: 0\n" : "COMSPEC ignored\n");
    return 0;
}
