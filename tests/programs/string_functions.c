/* The string and utility functions as a program sees them: the exported
   copy pointers resolve on first use, the debug hook installed by the
   program (its own copy of _debug_mem_ptr in a non-PIE build) is what the
   library calls, and qsort, strtol, _itoa and rand behave as documented. */
#include <errno.h>
#include <search.h>
#include <stdlib.h>
#include <string.h>
#include <vrx_sys.h>
#include "program_test.h"

extern void *(*_debug_mem_ptr)(void *, size_t);

static void check(int ok, const char *what) {
    say(ok ? "ok   " : "FAIL ");
    say(what);
    say("\n");
}

static void *hook_address;
static size_t hook_length;
static char hook_result[4];
static void *hook(void *address, size_t length) {
    hook_address = address;
    hook_length = length;
    return hook_result;
}

/* Called through pointers, so that the compiler's own inline forms of the
   standard functions do not stand in for the library's. */
static char *(*volatile p_strcpy)(char *, const char *) = strcpy;
static void *(*volatile p_memset)(void *, int, size_t) = memset;

static int by_int(const void *a, const void *b) {
    int x = *(const int *)a, y = *(const int *)b;
    return (x > y) - (x < y);
}

int main(void) {
    char buf[64];
    void *(*before)(void *, const void *, size_t) = _pfmemcpy;
    _pfmemcpy(buf, "resolved", 9);
    check(strcmp(buf, "resolved") == 0, "_pfmemcpy copies through its resolver");
    check(_pfmemcpy != before && (_pfmemcpy == memcpy || _pfmemcpy == _p6memcpy) &&
              (_pfmemmove == memmove || _pfmemmove == _p6memmove),
          "the resolver stores the chosen pair");

    _debug_mem_ptr = hook;
    void *r = p_strcpy(buf, "hooked");
    _debug_mem_ptr = 0;
    check(r == hook_result && hook_address == buf && hook_length == (size_t)-1, "strcpy returns the debug hook's result");
    check(p_memset(buf, 'x', 3) == buf, "memset without a hook returns the destination");

    char *end;
    errno = 0;
    long v = strtol("  -0x1g", &end, 0);
    check(v == -1 && *end == 'g', "strtol with radix 0");
    v = strtol("12", &end, 1);
    check(v == 0 && errno == EDOM, "strtol rejects radix 1 with EDOM");
    errno = 0;
    check(strtol("2147483648", 0, 10) == 2147483647 && errno == ERANGE, "strtol overflow");
    check(strcmp(_itoa(-255, buf, 16), "ffffff01") == 0, "_itoa of a negative value in radix 16");

    check(rand() == 16838, "rand starts as if seeded with 1");

    int values[20];
    for (int i = 0; i < 20; ++i) values[i] = (i * 7) % 20;
    qsort(values, 20, sizeof values[0], by_int);
    int sorted = 1;
    for (int i = 0; i < 20; ++i) sorted &= values[i] == i;
    check(sorted, "qsort");
    int key = 13;
    check(bsearch(&key, values, 20, sizeof values[0], by_int) == &values[13], "bsearch");
    int table[8] = {5, 6, 7};
    unsigned count = 3;
    key = 9;
    check(_lsearch(&key, table, &count, sizeof table[0], by_int) == &table[3] && count == 4 && table[3] == 9,
          "_lsearch appends a missing key");
    return 0;
}
