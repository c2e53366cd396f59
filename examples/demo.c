/* Demo: what the VRX32RTL run-time library does so far.
   Built with vrxcc against the library only; no host C library is linked. */
#include <errno.h>
#include <malloc.h>
#include <setjmp.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vrx_runtime.h>

static unsigned long length(const char *s) {
    unsigned long n = 0;
    while (s[n] != '\0') ++n;
    return n;
}

static void put(const char *s) {
    unsigned long written = 0;
    _SysWriteFile(1, s, length(s), &written);
}

static void put_number(unsigned long value) {
    char digits[12];
    int n = 0;
    do {
        digits[n++] = (char)('0' + value % 10);
        value /= 10;
    } while (value != 0);
    char text[13];
    int i = 0;
    while (n > 0) text[i++] = digits[--n];
    text[i] = '\0';
    put(text);
}

static volatile int thread_errno = -1;

static void worker(unsigned long arg) {
    /* This thread was started straight through the system layer, not by the
       library: it still gets its own errno, starting at 0. */
    thread_errno = errno;
    errno = (int)arg;
}

static int compare_ints(const void *a, const void *b) {
    int x = *(const int *)a, y = *(const int *)b;
    return x < y ? -1 : x > y;
}

static jmp_buf recover;
static volatile int fault_code = -1;

static void on_fpe(int sig, int code) {
    fault_code = code;
    longjmp(recover, 1);
}

static void goodbye(void) { put("exit routine: goodbye (registered last, runs first)\n"); }
static void first_registered(void) { put("exit routine: registered first, runs last\n"); }

int main(int argc, char **argv) {
    _RuntimeGlobals *g = _PGLOBAL_PTR;
    put("VRX32RTL demo\n");
    put("runtime block: ");
    char eye[9];
    for (int i = 0; i < 8; ++i) eye[i] = g->eye_catcher[i];
    eye[8] = '\0';
    put(eye);
    put(", system version ");
    put_number(_osmajor);
    put(".");
    put_number(_osminor);
    put(", processors ");
    put_number(g->process->processor_count);
    put("\n");

    put("environment: ");
    put_number(g->env_count);
    put(" strings, ");
    put_number(g->env_size);
    put(" bytes\n");
    const char *setting = getenv("demo_setting");
    put("getenv(\"demo_setting\") = ");
    put(setting != 0 ? setting : "(not set)");
    put("\n");

    errno = 12;
    unsigned long tid = 0, tid2 = 0;
    if (_SysCreateThread(&tid, worker, 34, 65536, 0, &tid2) == 0) {
        _SysWaitThread(tid);
        put("errno on a new thread started at ");
        put_number((unsigned long)thread_errno);
        put("; this thread still has ");
        put_number((unsigned long)errno);
        put("\n");
    }

    /* Strings and the heap. */
    char *copy = malloc(64);
    strcpy(copy, "the heap and the string functions");
    put("malloc'd copy: \"");
    put(copy);
    put("\", strlen ");
    put_number(strlen(copy));
    char number[34];
    put(", 255 in base 2: ");
    put(_itoa(255, number, 2));
    put("\n");
    int values[] = {42, 7, 19, 3, 88, 1};
    qsort(values, 6, sizeof values[0], compare_ints);
    put("qsort:");
    for (int i = 0; i < 6; ++i) {
        put(" ");
        put_number((unsigned long)values[i]);
    }
    put("\n");
    free(copy);
    put(_heapchk() == _HEAPOK ? "heap check: sound\n" : "heap check: damaged\n");

    /* Messages from the message file. */
    put("strerror(23): ");
    put(strerror(23));
    put("\n");

    /* A hardware fault becomes a C signal, and the handler jumps out of it. */
    signal(SIGFPE, (_SigFunc)on_fpe);
    if (setjmp(recover) == 0) {
        volatile int zero = 0;
        volatile int q = 7 / zero;
        (void)q;
    }
    put("integer division by zero: SIGFPE with code ");
    put_number((unsigned long)fault_code);
    put("\n");

    /* Streams: a file written in text mode and read back in binary mode. */
    FILE *f = fopen("/tmp/vrx-demo-stream.txt", "w");
    if (f != NULL) {
        fputs("two\nlines\n", f);
        long position = ftell(f);
        fclose(f);
        f = fopen("/tmp/vrx-demo-stream.txt", "rb");
        char bytes[32];
        size_t n = f != NULL ? fread(bytes, 1, sizeof bytes, f) : 0;
        if (f != NULL) fclose(f);
        put("stream: \"two\\nlines\\n\" written in text mode is ");
        put_number((unsigned long)n);
        put(" bytes in the file (ftell said ");
        put_number((unsigned long)position);
        put(")\n");
    }

    /* Formatted output and input: the printf and scanf engines and the
       numeric conversions (flushed before the system-level writes go on). */
    int day = 0;
    char month[8] = "";
    double rate = 0;
    int fields = sscanf("31 Dec 2.5e-2", "%d %7s %lf", &day, month, &rate);
    printf("printf: %-5s|%+d|%#x|%08.3f|%.3e|%g\n", "text", 42, 255, 3.14159, 12345.678, 0.0001);
    printf("sscanf: %d fields, day %d of %s, rate %g; strtod(\"1e-3\") = %.1e\n", fields, day, month, rate,
           strtod("1e-3", NULL));
    fflush(stdout);

    atexit(first_registered);
    atexit(goodbye);
    put("main returns 0\n");
    return 0;
}
