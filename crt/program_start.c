/* The program's own start-up code.  It is linked into every program built
   with vrxcc: it calls main and ends the process through the library, and it
   provides the program's exit and atexit over the library's exit list. */
#include <signal.h> /* _Exception and _exception_procinit */
#include <stdlib.h>
#include <vrx_runtime.h>

int main(int argc, char **argv, char **envp);

/* The system's registration entry lives in the platform layer, which comes
   in as the library's own dependency; a weak reference binds to it there
   without naming the platform layer on the program's link line. */
struct __vrx_registration {
    struct __vrx_registration *previous;
    unsigned long (*handler)(void *, void *, void *, void *);
};
extern unsigned long DosSetExceptionHandler(struct __vrx_registration *registration) __attribute__((weak));

void __vrx_program_start(int argc, char **argv, char **envp) __attribute__((noreturn, used));

/* The program's own initialisation and finalisation functions (C++ static
   constructors, constructor attributes), bounded by symbols the linker
   defines in every program. */
typedef void (*__vrx_init_fn)(int, char **, char **);
typedef void (*__vrx_fini_fn)(void);
extern __vrx_init_fn __preinit_array_start[] __attribute__((visibility("hidden")));
extern __vrx_init_fn __preinit_array_end[] __attribute__((visibility("hidden")));
extern __vrx_init_fn __init_array_start[] __attribute__((visibility("hidden")));
extern __vrx_init_fn __init_array_end[] __attribute__((visibility("hidden")));
extern __vrx_fini_fn __fini_array_start[] __attribute__((visibility("hidden")));
extern __vrx_fini_fn __fini_array_end[] __attribute__((visibility("hidden")));

static void run_fini_array(void) {
    for (__vrx_fini_fn *f = __fini_array_end; f != __fini_array_start;) (*--f)();
}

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
    for (__vrx_init_fn *f = __preinit_array_start; f != __preinit_array_end; ++f) (*f)(argc, argv, envp);
    /* Registered first, so the finalisers run after every exit routine the
       program registers. */
    atexit(run_fini_array);
    for (__vrx_init_fn *f = __init_array_start; f != __init_array_end; ++f) (*f)(argc, argv, envp);
    exit(main(argc, argv, envp));
}
