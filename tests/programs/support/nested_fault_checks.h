/* Checks that the exception dispatch is back at rest after handlers were
   left by longjmp: a raised software exception is not seen as nested, and a
   fatal fault in a child (PROGRAM run again with the argument "child",
   which does the same first and then faults with no handler) ends it with
   exit code 99 and a report that does not say another exception was being
   handled. */
#ifndef VRX_NESTED_FAULT_CHECKS_H
#define VRX_NESTED_FAULT_CHECKS_H

#include "program_test.h"

struct registration {
    struct registration *previous;
    unsigned long (*handler)(unsigned long *, struct registration *, void *, void *);
};
extern unsigned long DosSetExceptionHandler(struct registration *r) __attribute__((weak));
extern unsigned long DosUnsetExceptionHandler(struct registration *r) __attribute__((weak));
extern unsigned long DosRaiseException(unsigned long *report) __attribute__((weak));

static unsigned long raised_flags = 0xFFFFFFFF, raised_nested = 0xFFFFFFFF;

static unsigned long software_handler(unsigned long *report, struct registration *r, void *c, void *d) {
    (void)r; (void)c; (void)d;
    if (report[0] == 0x20000123) {
        raised_flags = report[1];
        raised_nested = report[2];
    }
    return 0;
}

static void say_whether_raised_exception_nested(void) {
    struct registration probe = {0, software_handler};
    DosSetExceptionHandler(&probe);
    unsigned long report[20] = {0x20000123};
    DosRaiseException(report);
    DosUnsetExceptionHandler(&probe);
    say((raised_flags & 0x10) == 0 && raised_nested == 0 ? "raised exception not nested\n"
                                                         : "raised exception seen as nested\n");
}

static void say_child_fault_report(const char *program) {
    static char text[8192];
    long code = run_self(program, "child", "report.txt");
    say(code == 99 ? "child ended with exit code 99\n" : "child exit code wrong\n");
    unsigned long length = read_small_file("report.txt", text, sizeof text);
    say(text_contains(text, length, "VRX0104E Access violation") ? "fault reported\n" : "fault not reported\n");
    say(text_contains(text, length, "another exception") ? "report says nested\n" : "report not nested\n");
}

#endif
