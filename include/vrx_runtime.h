/* VRX32RTL extensions: the runtime's process and thread records, start-up
   and termination, runtime locks and exit lists. */
#ifndef _VRX_RUNTIME_H
#define _VRX_RUNTIME_H
#ifdef __cplusplus
extern "C" {
#endif

typedef struct _RuntimeLock {
    long count;
    unsigned long wake_flag;
    unsigned long event;
    unsigned long shared;
    unsigned long is_private;
} _RuntimeLock;

typedef struct _ExitList {
    long capacity;
    long count;
    void (**routines)(void);
    _RuntimeLock lock;
} _ExitList;

typedef struct _ProcessInfo {
    unsigned long start_ms;
    unsigned long pid;
    char *command_line;
    char *environment;
    unsigned long module_handle;
    unsigned long processor_count;
} _ProcessInfo;

typedef struct _RuntimeGlobals {
    char eye_catcher[8]; /* "QVR3GLOB" */
    unsigned long reserved0;
    long tz_fallback_seconds;
    unsigned long temp_name_counter;
    unsigned long reserved1;
    unsigned long flags;
    unsigned long env_count;
    unsigned long env_size;
    char **env_array;
    void *stream_list;
    void *memfile_list;
    _ProcessInfo *process;
    unsigned long umask;
    unsigned char *lead_bytes;
    unsigned long console_pushback_char;
    unsigned long console_pending_key;
    unsigned long console_pushback_count;
    unsigned long console_pending_count;
    void *process_signal_actions[3];
    _RuntimeLock temp_name_lock;
    _RuntimeLock environment_lock;
    _RuntimeLock stream_list_lock;
    _RuntimeLock file_name_lock;
    _RuntimeLock console_lock;
    _RuntimeLock handle_table_lock;
    _RuntimeLock exception_report_lock;
    unsigned long *thread_slot;
    _ExitList exit_list;
} _RuntimeGlobals;

typedef struct _ThreadData {
    unsigned long random_seed;
    unsigned long thread_flags;
    char *token_position;
    void *default_heap;
    unsigned long pending_signals;
    void *deferral_return;
    char *date_text;
    void *tm_buffer;
    char *temp_name;
    char *error_text_a;
    char *error_text_b;
    char *digit_buffer;
    void *spare_buffer;
    void *signal_actions;
    void *stream_scratch;
    unsigned long reserved;
    void *cxx_state;
    int errno_value;
    unsigned long doserrno_value;
} _ThreadData;

extern _RuntimeGlobals *_PGLOBAL_PTR;
extern char *_tzname[2];

int _CRT_init(void);
int _CRT_term(void);
_ThreadData *_CrtGetLocalData(void);
void **__cppstore(void);
void _freeThreadStorage(_ThreadData *td);
int _abort_in_progress(void);
void _terminate(int code) __attribute__((noreturn));

int _SemCreate(_RuntimeLock *lock, int holders);
int _SemSharedCreate(_RuntimeLock *lock, int holders);
int _SemOpen(_RuntimeLock *lock);
int _SemRequest(_RuntimeLock *lock, int timeout_ms);
int _SemRelease(_RuntimeLock *lock);
int _SemClose(_RuntimeLock *lock);

/* Runtime messages: message n of the runtime message file with `count`
   insertion strings, written to the message handle (2 unless changed). */
void _PrintErrMsg(int n, const char *const *inserts, int count);
int _set_crt_msg_handle(int handle);

int _atexit(void (*routine)(void), _ExitList *list);
int _run_exit_list(void);
int __run_exit_list(_ExitList *list);

#include <vrx_sys.h>

#ifdef __cplusplus
}
#endif
#endif
