/* Runtime messages from a program: a message with insertions on standard
   error, a number without a message leaving only the line end, the message
   handle moved to standard output and a closed handle refused, and the
   system layer's message operations. */
#include <vrx_sys.h>
#include "program_test.h"

void _PrintErrMsg(int n, const char *const *inserts, int count);
int _set_crt_msg_handle(int handle);
unsigned long _SysRawGetMessage(const char *const *inserts, unsigned long count, char *buffer,
                                unsigned long size, unsigned long number, const char *file,
                                unsigned long *length);
unsigned long _SysGetMessage(const char *const *inserts, unsigned long count, char **buffer,
                             unsigned long *size, unsigned long number, const char *file,
                             unsigned long *length);

static void say_number(unsigned long v) {
    char digits[12];
    int n = 0;
    do {
        digits[n++] = (char)('0' + v % 10);
        v /= 10;
    } while (v != 0);
    char out[13];
    int i = 0;
    while (n > 0) out[i++] = digits[--n];
    out[i] = '\0';
    say(out);
}

int main(void) {
    const char *inserts[2] = {"main", "7"};
    _PrintErrMsg(99, inserts, 2);
    _PrintErrMsg(98, 0, 0);
    say(_set_crt_msg_handle(1) == 1 ? "handle 1\n" : "handle not moved\n");
    _PrintErrMsg(115, 0, 0);
    say(_set_crt_msg_handle(77) == 1 ? "closed handle refused\n" : "closed handle taken\n");
    _set_crt_msg_handle(2);
    _PrintErrMsg(114, 0, 0);

    /* The raw operation asks for size - 1 characters and ends them with a zero. */
    char small[10];
    unsigned long length = 0;
    unsigned long rc = _SysRawGetMessage(inserts, 2, small, sizeof small, 5099, "qmtrtmsg.msg", &length);
    say("raw rc ");
    say_number(rc);
    say(" length ");
    say_number(length);
    say(" text [");
    say(small);
    say("]\n");

    /* The growing one allocates and grows until the message fits. */
    char *text = 0;
    unsigned long size = 0;
    rc = _SysGetMessage(inserts, 2, &text, &size, 5099, "qmtrtmsg.msg", &length);
    say("rc ");
    say_number(rc);
    say(" size ");
    say_number(size);
    say(" length ");
    say_number(length);
    say(" [");
    say(text);
    say("]\n");
    rc = _SysGetMessage(inserts, 2, &text, &size, 4321, "qmtrtmsg.msg", &length);
    say("missing rc ");
    say_number(rc);
    say("\n");
    return 0;
}
