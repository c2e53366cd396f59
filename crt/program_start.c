/* The program's own start-up code.  It is linked into every program built
   with vrxcc: it calls main and ends the process through the library, and it
   provides the program's exit and atexit over the library's exit list. */
#include <stdlib.h>
#include <vrx_runtime.h>

int main(int argc, char **argv, char **envp);

/* The library's exception handler and the start-up entry of its exception
   support. */
unsigned long _Exception(void *report, void *registration, void *context, void *dispatcher);
void *_exception_procinit(void *math_error_handler);

/* The system's registration entry lives in the platform layer, which comes
   in as the library's own dependency; a weak reference binds to it there
   without naming the platform layer on the program's link line. */
struct __vrx_registration {
    struct __vrx_registration *previous;
    unsigned long (*handler)(void *, void *, void *, void *);
};
extern unsigned long DosSetExceptionHandler(struct __vrx_registration *registration) __attribute__((weak));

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
       the loader brought it in.  The first thread's exception handler is
       registered here, in the frame that stays until the process ends. */
    struct __vrx_registration registration = {0, _Exception};
    if (DosSetExceptionHandler) DosSetExceptionHandler(&registration);
    _exception_procinit(0);
    exit(main(argc, argv, envp));
}
