/* Output helpers of the program tests: they write through the system layer
   so that a test needs nothing but what it is testing. */
#ifndef VRX_PROGRAM_TEST_H
#define VRX_PROGRAM_TEST_H

#include <vrx_sys.h>

static __attribute__((unused)) unsigned long program_text_length(const char *s) {
    unsigned long n = 0;
    while (s[n] != '\0') ++n;
    return n;
}

static __attribute__((unused)) void say(const char *s) {
    unsigned long written = 0;
    _SysWriteFile(1, s, program_text_length(s), &written);
}

static __attribute__((unused)) void say_unsigned(unsigned long value) {
    char digits[12];
    char text[12];
    int n = 0, i = 0;
    do {
        digits[n++] = (char)('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0) text[i++] = digits[--n];
    text[i] = '\0';
    say(text);
}

/* Checks counted by expect: a failed one is named on standard output and
   adds to program_failures, which a test returns as its exit code. */
static __attribute__((unused)) int program_failures;

static __attribute__((unused)) void expect(const char *what, int ok) {
    if (!ok) {
        say("FAIL ");
        say(what);
        say("\n");
        ++program_failures;
    }
}

/* Sends SIGINT to this process through the host kernel, as a console
   interrupt arrives: asynchronously, to whichever thread it reaches. */
static __attribute__((unused)) void send_interrupt(void) {
    long pid;
    __asm__ volatile("int $0x80" : "=a"(pid) : "0"(20L)); /* getpid */
    long rc;
    __asm__ volatile("int $0x80" : "=a"(rc) : "0"(37L), "b"(pid), "c"(2L) : "memory"); /* kill(pid, SIGINT) */
}

/* Whether TEXT (LENGTH bytes) holds WORD. */
static __attribute__((unused)) int text_contains(const char *text, unsigned long length, const char *word) {
    unsigned long n = program_text_length(word);
    for (unsigned long i = 0; i + n <= length; ++i) {
        unsigned long k = 0;
        while (k < n && text[i + k] == word[k]) ++k;
        if (k == n) return 1;
    }
    return 0;
}

/* Runs PROGRAM again with the one argument ARGUMENT (null: none) and waits
   for it; with ERROR_FILE, the child's standard error goes to that file
   (created afresh).  The child's exit code, or -1 when it did not start. */
static __attribute__((unused)) long run_self(const char *program, const char *argument, const char *error_file) {
    static char arguments[600];
    unsigned long n = program_text_length(program);
    unsigned long a = argument != 0 ? program_text_length(argument) : 0;
    if (n + a + 3 > sizeof arguments) return -1;
    for (unsigned long i = 0; i <= n; ++i) arguments[i] = program[i];
    for (unsigned long i = 0; i < a; ++i) arguments[n + 1 + i] = argument[i];
    arguments[n + 1 + a] = '\0';
    arguments[n + 2 + a] = '\0';
    unsigned long saved = 0xFFFFFFFF, target = 2;
    if (error_file != 0) {
        unsigned long file = 0, action = 0;
        if (_SysOpenFile(0x12, 0x41, 0, error_file, &file, &action) != 0) return -1;
        _SysDupHandle(2, &saved);
        _SysDupHandle(file, &target);
        _SysCloseFile(file);
    }
    _ResultCodes results = {0, 0};
    unsigned long rc = _SysCreateProcess(0, arguments, 0, &results, program);
    if (error_file != 0) {
        target = 2;
        _SysDupHandle(saved, &target);
        _SysCloseFile(saved);
    }
    return rc != 0 ? -1 : (long)results.result_code;
}

/* Reads at most SIZE - 1 bytes of the file NAME into TEXT; how many. */
static __attribute__((unused)) unsigned long read_small_file(const char *name, char *text, unsigned long size) {
    unsigned long file = 0, action = 0, got = 0;
    if (_SysOpenFile(0x01, 0x40, 0, name, &file, &action) != 0) return 0;
    _SysReadFile(file, text, size - 1, &got);
    _SysCloseFile(file);
    text[got] = '\0';
    return got;
}

static __attribute__((unused)) void program_watchdog(unsigned long seconds) {
    _SysSleep(seconds * 1000);
    say("timed out\n");
    _SysExitProcess(1);
}

/* A thread that ends a test that hangs: after SECONDS it says "timed out"
   and ends the process with exit code 1. */
static __attribute__((unused)) void start_watchdog(unsigned long seconds) {
    unsigned long tid, copy;
    _SysCreateThread(&tid, program_watchdog, seconds, 65536, 0, &copy);
}

#endif
