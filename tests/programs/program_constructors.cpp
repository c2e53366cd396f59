// A C++ program's static objects are built before main and destroyed after
// it, after the exit routines registered during the run; C constructor and
// destructor attributes run at the same points.
#include <stdlib.h>
#include <vrx_sys.h>
#include "program_test.h"

struct Greeter {
    const char *name;
    explicit Greeter(const char *n) : name(n) {
        say("construct ");
        say(name);
        say("\n");
    }
    ~Greeter() {
        say("destroy ");
        say(name);
        say("\n");
    }
};

static Greeter first("first");
static Greeter second("second");

__attribute__((constructor)) static void c_constructor() { say("constructor attribute\n"); }
__attribute__((destructor)) static void c_destructor() { say("destructor attribute\n"); }

static void exit_routine() { say("exit routine\n"); }

int main() {
    say("main\n");
    atexit(exit_routine);
    return 0;
}
