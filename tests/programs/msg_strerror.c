/* Error texts: strerror of a number, strerror(60) after a failed system call
   with the system's code in _doserrno, _strerror with and without its text,
   and a number without a text. */
#include <errno.h>
#include <string.h>
#include <vrx_sys.h>
#include "program_test.h"

int main(void) {
    say(strerror(23));
    say("\n");
    unsigned long handle = 0, action = 0;
    unsigned long rc = _SysOpenFile(1, 0x40, 0, "no-such-dir\\no-such-file", &handle, &action);
    if (rc != 0) {
        /* What a library function does with a code it does not translate. */
        errno = EOS2ERR;
        _doserrno = rc;
    }
    say(strerror(60));
    say("\n");
    say(_strerror("open"));
    say(_strerror(0));
    errno = 13;
    say(_strerror(""));
    say("[");
    say(strerror(9999));
    say("]\n");
    return 0;
}
