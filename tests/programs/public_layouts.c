/* A program that reads the runtime block or a thread's record through the
   public headers sees the library's fields.  (The records are defined once,
   in include/_vrx/, for the program and the library; the library checks
   their layouts when it is built.) */
#include <stddef.h>
#include <stdlib.h>
#include <vrx_runtime.h>

#include "program_test.h"

static int fillers_registered, fillers_run;
static void filler(void) { ++fillers_run; }
/* Registered first, so it runs last. */
static void at_end(void) {
    say(fillers_run == fillers_registered ? "exit list routine ran\n" : "exit list routines lost\n");
}

int main(void) {
    /* The same fields, read at run time through the block. */
    _RuntimeGlobals *g = _PGLOBAL_PTR;
    _ThreadData *td = _CrtGetLocalData();
    say(g->env_array == _environ ? "environment array field\n" : "environment array field wrong\n");
    /* The default exit list: a routine given to _atexit lands at the end of
       its array, and runs when the program ends.  The list grows by 32
       entries when it is full: filling it past its capacity shows the
       capacity and count fields where the library keeps them. */
    long before = g->exit_list.count, capacity = g->exit_list.capacity;
    int listed = capacity % 32 == 0 && before <= capacity && _atexit(at_end, 0) == 0 &&
                 g->exit_list.count == before + 1 && g->exit_list.routines[before] == at_end;
    while (listed && g->exit_list.count <= capacity) {
        listed = _atexit(filler, 0) == 0;
        ++fillers_registered;
    }
    listed = listed && g->exit_list.count == capacity + 1 && g->exit_list.capacity == capacity + 32 &&
             g->exit_list.routines[before] == at_end &&
             g->exit_list.routines[capacity] == (fillers_registered ? filler : at_end);
    say(listed && g->thread_slot != 0 ? "exit list and thread slot\n" : "tail fields wrong\n");
    say(td->random_seed == 1 && td->default_heap != 0 ? "thread record\n" : "thread record wrong\n");
    return 0;
}
