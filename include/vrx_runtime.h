/* VRX32RTL extensions: the runtime's process and thread records, start-up
   and termination, runtime locks and exit lists. */
#ifndef _VRX_RUNTIME_H
#define _VRX_RUNTIME_H
#ifdef __cplusplus
extern "C" {
#endif

#include <_vrx/runtime_records.h>

extern _RuntimeGlobals *_PGLOBAL_PTR;
extern char *_tzname[2];

int _CRT_init(void);
int _CRT_term(void);
_ThreadData *_CrtGetLocalData(void);
void **__cppstore(void);
void _freeThreadStorage(_ThreadData *__td);
int _abort_in_progress(void);
void _terminate(int __code) __attribute__((__noreturn__));

int _SemCreate(_RuntimeLock *__lock, int __holders);
int _SemSharedCreate(_RuntimeLock *__lock, int __holders);
int _SemOpen(_RuntimeLock *__lock);
int _SemRequest(_RuntimeLock *__lock, int __timeout_ms);
int _SemRelease(_RuntimeLock *__lock);
int _SemClose(_RuntimeLock *__lock);

/* Runtime messages: message __n of the runtime message file with `__count`
   insertion strings, written to the message handle (2 unless changed). */
void _PrintErrMsg(int __n, const char *const *__inserts, int __count);
int _set_crt_msg_handle(int __handle);

int _atexit(void (*__routine)(void), _ExitList *__list);
int _run_exit_list(void);
int __run_exit_list(_ExitList *__list);

#include <vrx_sys.h>

#ifdef __cplusplus
}
#endif
#endif
