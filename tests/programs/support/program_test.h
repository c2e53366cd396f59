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

/* Sends SIGINT to this process through the host kernel, as a console
   interrupt arrives: asynchronously, to whichever thread it reaches. */
static __attribute__((unused)) void send_interrupt(void) {
    long pid;
    __asm__ volatile("int $0x80" : "=a"(pid) : "0"(20L)); /* getpid */
    long rc;
    __asm__ volatile("int $0x80" : "=a"(rc) : "0"(37L), "b"(pid), "c"(2L) : "memory"); /* kill(pid, SIGINT) */
}

#endif
