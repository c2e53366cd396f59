/* system runs a command through the command processor, found as cmd.exe
   along PATH (COMSPEC is not set): its output goes to the shared standard
   output and its exit code comes back.  A "cmd.exe" in the current
   directory is not what runs.  Without the processor, system(NULL) is 0. */
#include <errno.h>
#include <stdlib.h>
#include <vrx_sys.h>
#include "program_test.h"

int main(void) {
    /* Something named cmd.exe in the current directory: were it searched
       first, nothing would run (it is no program). */
    unsigned long handle = 0, action = 0, written = 0;
    if (_SysOpenFile(0x12, 0x41, 0, "cmd.exe", &handle, &action) == 0) {
        _SysWriteFile(handle, "not a program\n", 14, &written);
        _SysCloseFile(handle);
    }
    say(system(0) == 1 ? "a command processor is there\n" : "no command processor\n");
    say("before\n");
    int r = system("echo \"from the shell: 'two  blanks'\"");
    say(r == 0 ? "after, exit code 0\n" : "the command failed\n");
    say(system("exit 5") == 5 ? "exit 5 gives 5\n" : "exit 5 gives something else\n");
    _putenv("PATH=/nonexistent");
    say(system(0) == 0 ? "without the processor, system(NULL) is 0\n" : "system(NULL) found a processor\n");
    errno = 0;
    r = system("echo never");
    say(r == -1 && errno == 23 ? "and a command fails with errno 23\n" : "a command ran without a processor\n");
    return 0;
}
