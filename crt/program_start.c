/* The program's own start-up code.  It is linked into every program built
   with vrxcc: it calls main and ends the process through the library, and it
   provides the program's exit and atexit over the library's exit list. */
#include <stdlib.h>
#include <vrx_runtime.h>

int main(int argc, char **argv, char **envp);

void __vrx_program_start(int argc, char **argv, char **envp) __attribute__((noreturn, used));

void exit(int status) {
    _run_exit_list();
    _SysExitProcess((unsigned long)status);
    for (;;) {
    }
}

int atexit(void (*routine)(void)) { return _atexit(routine, 0) == 0 ? 0 : -1; }

void __vrx_program_start(int argc, char **argv, char **envp) {
    /* The runtime is already up: the library's initialisation entry ran when
       the loader brought it in. */
    exit(main(argc, argv, envp));
}
