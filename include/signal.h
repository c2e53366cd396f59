#ifndef _VRX_SIGNAL_H
#define _VRX_SIGNAL_H
#ifdef __cplusplus
extern "C" {
#endif

typedef int sig_atomic_t;

/* Signal numbers.  SIGTERM, SIGINT and SIGBREAK are the process's: the
   system delivers them to its first thread and their actions are shared by
   all threads; the others have actions per thread. */
#define SIGILL 1
#define SIGSEGV 2
#define SIGFPE 3
#define SIGTERM 4
#define SIGABRT 5
#define SIGINT 6
#define SIGUSR1 7
#define SIGUSR2 8
#define SIGUSR3 9
#define SIGBREAK 10

typedef void (*_SigFunc)(int);
#define SIG_DFL ((_SigFunc)0)
#define SIG_IGN ((_SigFunc)1)
#define SIG_ERR ((_SigFunc)-1)

/* The second argument of a SIGFPE handler. */
#define _FPE_INVALID 129
#define _FPE_DENORMAL 130
#define _FPE_ZERODIVIDE 131
#define _FPE_OVERFLOW 132
#define _FPE_UNDERFLOW 133
#define _FPE_INEXACT 134
#define _FPE_STACKOVERFLOW 138
#define _FPE_STACKCHECK 139
#define _FPE_RAISED 140
#define _FPE_INT_DIVZERO 145
#define _FPE_INT_OVERFLOW 146
#define _FPE_BOUND 147

_SigFunc signal(int sig, _SigFunc action);
int raise(int sig);

/* A handler is called as handler(sig, code, context): code is 0 except for
   SIGFPE; context is the system's context record of the exception, or null
   when the signal comes from raise. */
typedef struct _SigContext {
    unsigned long context_flags; /* 1 control, 2 integer, 4 segments, 8 floating point */
    unsigned long fp_env[7];
    unsigned char fp_stack[80];
    unsigned long seg_gs, seg_fs, seg_es, seg_ds;
    unsigned long reg_edi, reg_esi, reg_eax, reg_ebx, reg_edx, reg_ecx;
    unsigned long reg_ebp, reg_eip, seg_cs, eflags, reg_esp, seg_ss;
} _SigContext;

/* Exception handlers: the system's handler signature (report,
   registration, context, dispatcher context); -1 continues execution, 0
   passes the exception on. */
typedef unsigned long (*_ExceptionHandler)(void *report, void *registration, void *context,
                                           void *dispatcher);
unsigned long _Exception(void *report, void *registration, void *context, void *dispatcher);
int _eh_add(_ExceptionHandler handler);
int _eh_del(_ExceptionHandler handler);
/* The program's math error hook, which its start-up code passes in. */
typedef int (*_MathErrorHook)(void *);
_MathErrorHook _exception_procinit(_MathErrorHook hook);
_MathErrorHook _exception_dllinit(_MathErrorHook hook);

#ifdef __cplusplus
}
#endif
#endif
