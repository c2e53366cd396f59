/* The runtime's public records: the process-wide runtime block, the process
   information record, a runtime lock, an exit list and the per-thread
   runtime record.  This header is included by the public header vrx_runtime.h
   and by the library's own code (runtime/runtime_data.h, runtime/runtime_lock.h),
   so the record programs see is the record the library uses; it declares
   nothing but the records, under reserved names.  The library checks every
   offset (runtime/runtime_data.h). */
#ifndef _VRX_RUNTIME_RECORDS_H
#define _VRX_RUNTIME_RECORDS_H

/* What three pointer fields point to.  Programs see them as below; the
   library's code, which has its own types for them, defines these before it
   includes this header (runtime/runtime_records.h). */
#ifndef __VRX_HEAP_RECORD
#define __VRX_HEAP_RECORD void
#endif
#ifndef __VRX_CXX_THREAD_STATE
#define __VRX_CXX_THREAD_STATE void
#endif
#ifndef __VRX_THREAD_SLOT_WORD
#define __VRX_THREAD_SLOT_WORD unsigned long
#endif

typedef struct _RuntimeLock {
    long count;               /* -holders when free; >0 while threads wait */
    unsigned long wake_flag;  /* low 16 bits used: 1 once a waiter has taken the wake-up */
    unsigned long event;      /* event semaphore handle */
    unsigned long shared;     /* 1 for a lock used by several processes */
    unsigned long is_private; /* 1 for a lock of one process */
} _RuntimeLock;

/* An _atexit list.  The routine array holds the value 1 once the list has run. */
typedef struct _ExitList {
    long capacity;
    long count;
    void (**routines)(void);
    _RuntimeLock lock;
} _ExitList;

typedef struct _ProcessInfo {
    unsigned long start_ms;      /* millisecond counter at initialisation; base of clock() */
    unsigned long pid;
    char *command_line;          /* program name, zero, arguments, zero, zero */
    char *environment;           /* strings each ended by zero, then an empty string */
    unsigned long module_handle; /* the program's module */
    unsigned long processor_count;
} _ProcessInfo;

typedef struct _RuntimeGlobals {
    char eye_catcher[8]; /* "QVR3GLOB", no terminator */
    unsigned long reserved0;
    long tz_fallback_seconds;
    unsigned long temp_name_counter;
    unsigned long reserved1;
    unsigned long flags;
    unsigned long env_count;
    unsigned long env_size;
    char **env_array;
    void *stream_list;  /* first open stream */
    void *memfile_list; /* first memory file */
    _ProcessInfo *process;
    unsigned long umask;
    unsigned char *lead_bytes; /* 16-byte table, or null without double-byte support */
    unsigned long console_pushback_char;
    unsigned long console_pending_key;
    unsigned long console_pushback_count;
    unsigned long console_pending_count;
    void *process_signal_actions[3]; /* signals 6, 4, 10 */
    _RuntimeLock temp_name_lock;
    _RuntimeLock environment_lock;
    _RuntimeLock stream_list_lock;
    _RuntimeLock file_name_lock;
    _RuntimeLock console_lock;
    _RuntimeLock handle_table_lock;
    _RuntimeLock exception_report_lock;
    __VRX_THREAD_SLOT_WORD *thread_slot; /* one thread-local word: the thread's _ThreadData */
    _ExitList exit_list;
} _RuntimeGlobals;

typedef struct _ThreadData {
    unsigned long random_seed;
    unsigned long thread_flags; /* bit 0: a fatal exception was reported on this thread */
    char *token_position;
    __VRX_HEAP_RECORD *default_heap;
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
    void *stream_scratch; /* 8,192 bytes of committed system memory */
    unsigned long reserved;
    __VRX_CXX_THREAD_STATE *cxx_state;
    int errno_value;
    unsigned long doserrno_value;
} _ThreadData;

#endif
