/* An unhandled access violation: the process ends with exit code 99 after
   the fatal exception report on standard error, with the first line (the
   address of the faulting instruction and the thread), the register lines
   and the floating-point lines.  The program runs itself as a child with
   its standard error going to a file, faults there with known register
   values and one value on the x87 stack, and checks the report. */
#include <vrx_sys.h>
#include "program_test.h"

static unsigned long length(const char *s) {
    unsigned long n = 0;
    while (s[n] != '\0') {
        ++n;
        __asm__ volatile("" : "+r"(n));
    }
    return n;
}

static void hex8(char *out, unsigned long v) {
    for (int i = 7; i >= 0; --i) {
        out[i] = "0123456789ABCDEF"[v & 15];
        v >>= 4;
    }
    out[8] = '\0';
}

extern char report_fault_site[];

static void child(void) {
    char line[32] = "site ";
    hex8(line + 5, (unsigned long)report_fault_site);
    line[13] = '\r';
    line[14] = '\n';
    unsigned long written;
    _SysWriteFile(2, line, 15, &written);
    __asm__ volatile("fld1\n\t"
                     "movl $0x12345678, %%eax\n\t"
                     "movl $0xCAFEBABE, %%ebx\n\t"
                     "movl $0x0BADF00D, %%ecx\n\t"
                     "movl $0xDEADBEEF, %%edx\n\t"
                     ".globl report_fault_site\n"
                     "report_fault_site: movl %%eax, 0\n"
                     :
                     :
                     : "eax", "ebx", "ecx", "edx", "memory");
}

static char text[8192];
static unsigned long text_length;

/* Whether one line of the report holds all the given words. */
static int line_with(const char *a, const char *b, const char *c, const char *d) {
    const char *words[4] = {a, b, c, d};
    unsigned long start = 0;
    while (start < text_length) {
        unsigned long end = start;
        while (end < text_length && text[end] != '\n') ++end;
        int all = 1;
        for (int w = 0; w < 4 && all; ++w) {
            if (words[w] == 0) continue;
            unsigned long n = length(words[w]);
            int found = 0;
            for (unsigned long i = start; i + n <= end && !found; ++i) {
                unsigned long k = 0;
                while (k < n && text[i + k] == words[w][k]) ++k;
                found = k == n;
            }
            all = found;
        }
        if (all) return 1;
        start = end + 1;
    }
    return 0;
}

int main(int argc, char **argv) {
    if (argc > 1) {
        child();
        return 0;
    }
    long code = run_self(argv[0], "child", "report.txt");
    if (code < 0) {
        say("child not started\n");
        return 1;
    }
    say(code == 99 ? "child ended with exit code 99\n" : "child exit code wrong\n");
    text_length = read_small_file("report.txt", text, sizeof text);
    if (text_length == 0) {
        say("no report file\n");
        return 1;
    }

    unsigned long lines = 0;
    for (unsigned long i = 0; i + 1 < text_length; ++i)
        if (text[i] == '\r' && text[i + 1] == '\n') ++lines;
    /* site line, first line, register heading and 5 register lines, 4
       floating-point lines, one register, end line */
    say(lines == 14 ? "14 lines\n" : "wrong number of lines\n");

    char site[9];
    unsigned long s = 0;
    while (s + 13 <= text_length && !(text[s] == 's' && text[s + 1] == 'i')) ++s;
    for (int i = 0; i < 8; ++i) site[i] = text[s + 5 + i];
    site[8] = '\0';
    say(line_with(site, "0001", 0, 0) && !line_with("site", "0001", 0, 0) ? "first line names the address and thread\n"
                                                                          : "first line wrong\n");
    say(line_with("12345678", "CAFEBABE", "0BADF00D", "DEADBEEF") ? "general registers shown\n"
                                                                   : "general registers missing\n");
    say(line_with("+", "3FFF", "80000000", "00000000") ? "x87 register shown\n" : "x87 register missing\n");
    return 0;
}
