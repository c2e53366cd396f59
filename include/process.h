#ifndef _VRX_PROCESS_H
#define _VRX_PROCESS_H
#ifdef __cplusplus
extern "C" {
#endif

/* Threads.  A thread started with _beginthread runs with the library's
   exception handler registered and ends through _endthread (returning from
   the start routine does the same), which releases its runtime record. */
int _beginthread(void (*__start)(void *), void *__stack, unsigned __stack_size, void *__argument);
/* Bit 0 of flags leaves the thread suspended until the program resumes it. */
int _beginthreadex(void (*__start)(void *), void *__stack, unsigned __stack_size, void *__argument,
                   unsigned long __flags, unsigned long *__thread_id);
void _endthread(void) __attribute__((__noreturn__));
/* The address of the calling thread's identifier (1 on the first thread). */
unsigned long *__threadid(void);
#define _threadid (__threadid())

/* Modes of the spawn functions. */
#define P_WAIT 0    /* run the child and wait: its exit code */
#define P_NOWAIT 1  /* run the child: its process identifier */
#define P_OVERLAY 2 /* run the child and end the calling process */

/* Actions of _cwait. */
#define WAIT_CHILD 0
#define WAIT_GRANDCHILD 1

/* The l forms take the arguments as a list ended by a null pointer (the e
   forms then the environment array); the v forms take an array.  The p
   forms look the program up in the current directory and then along PATH.
   A program name without an extension gets ".EXE"; a final dot stands for
   no extension. */
int _spawnl(int __mode, const char *__path, const char *__argument0, ...);
int _spawnle(int __mode, const char *__path, const char *__argument0, ...);
int _spawnlp(int __mode, const char *__path, const char *__argument0, ...);
int _spawnlpe(int __mode, const char *__path, const char *__argument0, ...);
int _spawnl_ansi(int __mode, const char *__path, const char *__argument0, ...);
int _spawnle_ansi(int __mode, const char *__path, const char *__argument0, ...);
int _spawnlp_ansi(int __mode, const char *__path, const char *__argument0, ...);
int _spawnlpe_ansi(int __mode, const char *__path, const char *__argument0, ...);
int _spawnv(int __mode, const char *__path, char *const __arguments[]);
int _spawnve(int __mode, const char *__path, char *const __arguments[], char *const __environment[]);
int _spawnvp(int __mode, const char *__path, char *const __arguments[]);
int _spawnvpe(int __mode, const char *__path, char *const __arguments[], char *const __environment[]);

/* The exec functions start the program and end the calling process (its
   streams closed, its exit list not run); they return -1 only on failure. */
int _execl(const char *__path, const char *__argument0, ...);
int _execle(const char *__path, const char *__argument0, ...);
int _execlp(const char *__path, const char *__argument0, ...);
int _execlpe(const char *__path, const char *__argument0, ...);
int _execl_ansi(const char *__path, const char *__argument0, ...);
int _execle_ansi(const char *__path, const char *__argument0, ...);
int _execlp_ansi(const char *__path, const char *__argument0, ...);
int _execlpe_ansi(const char *__path, const char *__argument0, ...);
int _execv(const char *__path, char *const __arguments[]);
int _execve(const char *__path, char *const __arguments[], char *const __environment[]);
int _execvp(const char *__path, char *const __arguments[]);
int _execvpe(const char *__path, char *const __arguments[], char *const __environment[]);

/* Waiting for children.  The status word holds the exit code shifted left
   by 8, or the system's termination code in the low byte when the child
   ended abnormally. */
int _wait(int *__status);
int _cwait(int *__status, int __pid, int __action);

int _getpid(void);

int _loadmod(const char *__name, unsigned long *__module);
int _freemod(unsigned long __module);

#ifdef __cplusplus
}
#endif
#endif
