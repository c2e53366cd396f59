/* One access violation left by a longjmp out of the SIGSEGV handler, then,
   with the default action back, an unrelated access violation: the process
   ends with exit code 99 and the fatal exception report, which must not say
   that the fault happened while another exception was being handled
   (nothing was).  A raised software exception in between is not nested
   either.  The program runs itself as a child with its standard error going
   to a file and reads the report. */
#include <setjmp.h>
#include <signal.h>
#include <vrx_sys.h>
#include "program_test.h"

struct registration {
    struct registration *previous;
    unsigned long (*handler)(unsigned long *, struct registration *, void *, void *);
};
extern unsigned long DosSetExceptionHandler(struct registration *r) __attribute__((weak));
extern unsigned long DosUnsetExceptionHandler(struct registration *r) __attribute__((weak));
extern unsigned long DosRaiseException(unsigned long *report) __attribute__((weak));

static jmp_buf env;

static void null_write(void) { __asm__ volatile("movl $0, %%eax\n\tmovl %%eax, 0" : : : "eax", "memory"); }

static void on_segv(int sig) {
    (void)sig;
    longjmp(env, 1);
}

static unsigned long raised_flags = 0xFFFFFFFF, raised_nested = 0xFFFFFFFF;
static unsigned long software_handler(unsigned long *report, struct registration *r, void *c, void *d) {
    (void)r; (void)c; (void)d;
    if (report[0] == 0x20000123) {
        raised_flags = report[1];
        raised_nested = report[2];
    }
    return 0;
}

static void leave_one_fault(void) {
    signal(SIGSEGV, on_segv);
    if (setjmp(env) == 0) null_write();
}

static char text[8192];

int main(int argc, char **argv) {
    leave_one_fault();
    if (argc > 1) {
        signal(SIGSEGV, SIG_DFL);
        null_write();
        return 0;
    }
    struct registration probe = {0, software_handler};
    DosSetExceptionHandler(&probe);
    unsigned long report[20] = {0x20000123};
    DosRaiseException(report);
    DosUnsetExceptionHandler(&probe);
    say((raised_flags & 0x10) == 0 && raised_nested == 0 ? "raised exception not nested\n"
                                                         : "raised exception seen as nested\n");

    long code = run_self(argv[0], "child", "report.txt");
    say(code == 99 ? "child ended with exit code 99\n" : "child exit code wrong\n");
    unsigned long length = read_small_file("report.txt", text, sizeof text);
    say(text_contains(text, length, "VRX0104E Access violation") ? "fault reported\n" : "fault not reported\n");
    say(text_contains(text, length, "another exception") ? "report says nested\n" : "report not nested\n");
    return 0;
}
