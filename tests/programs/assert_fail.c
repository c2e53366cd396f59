/* A failed assertion writes message 101 with the expression, the file and
   the line, and ends the process with exit code 3 by way of abort.  With
   NDEBUG defined, assert evaluates nothing; the header may be included again
   to change that. */
#define NDEBUG
#include <assert.h>
#include <vrx_sys.h>

#include "program_test.h"

static int evaluated = 0;
static int touch(void) { return ++evaluated; }

int main(void) {
    assert(touch() == 100);
    say(evaluated == 0 ? "NDEBUG: not evaluated\n" : "NDEBUG: evaluated\n");
#undef NDEBUG
#include <assert.h>
    int *p = 0;
    assert(touch() == 1);
    say("true assertion passed\n");
#line 100 "assert_fail.c"
    assert(p != 0);
    say("not reached\n");
    return 0;
}
