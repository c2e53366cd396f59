// The platform layer: the operating system interfaces the run-time library
// calls, written over Linux.  Every entry keeps the argument order, the
// records and the return codes that the library expects of the system; the
// library never talks to Linux except through these entries.
//
// All entries use the ordinary i386 C calling convention and return an
// unsigned 32-bit system return code (0 for success) unless noted.
#ifndef VRXPLAT_VRXPLAT_H
#define VRXPLAT_VRXPLAT_H

#include <stdint.h>

#include <vrxplat/exceptions.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t plat_rc;      // system return code
typedef uint32_t plat_handle;  // file handle (a Linux descriptor)
typedef uint32_t plat_hev;     // event semaphore handle
typedef uint32_t plat_hmod;    // module handle
typedef uint32_t plat_tid;
typedef uint32_t plat_pid;

// ---------------------------------------------------------------- return codes
enum {
    PLAT_NO_ERROR = 0,
    PLAT_ERROR_INVALID_FUNCTION = 1,
    PLAT_ERROR_FILE_NOT_FOUND = 2,
    PLAT_ERROR_PATH_NOT_FOUND = 3,
    PLAT_ERROR_TOO_MANY_OPEN_FILES = 4,
    PLAT_ERROR_ACCESS_DENIED = 5,
    PLAT_ERROR_INVALID_HANDLE = 6,
    PLAT_ERROR_NOT_ENOUGH_MEMORY = 8,
    PLAT_ERROR_INVALID_ACCESS = 12,
    PLAT_ERROR_INVALID_DATA = 13,
    PLAT_ERROR_INVALID_DRIVE = 15,
    PLAT_ERROR_CURRENT_DIRECTORY = 16,
    PLAT_ERROR_NOT_SAME_DEVICE = 17,
    PLAT_ERROR_NO_MORE_FILES = 18,
    PLAT_ERROR_WRITE_PROTECT = 19,
    PLAT_ERROR_SHARING_VIOLATION = 32,
    PLAT_ERROR_LOCK_VIOLATION = 33,
    PLAT_ERROR_HANDLE_EOF = 38,
    PLAT_ERROR_NOT_SUPPORTED = 50,
    PLAT_ERROR_FILE_EXISTS = 80,
    PLAT_ERROR_CANNOT_MAKE = 82,
    PLAT_ERROR_INVALID_PARAMETER = 87,
    PLAT_ERROR_INTERRUPT = 95,
    PLAT_ERROR_DRIVE_LOCKED = 108,
    PLAT_ERROR_BROKEN_PIPE = 109,
    PLAT_ERROR_OPEN_FAILED = 110,
    PLAT_ERROR_BUFFER_OVERFLOW = 111,
    PLAT_ERROR_DISK_FULL = 112,
    PLAT_ERROR_INVALID_TARGET_HANDLE = 114,
    PLAT_ERROR_PROTECTION_VIOLATION = 115,
    PLAT_ERROR_INVALID_NAME = 123,
    PLAT_ERROR_INVALID_LEVEL = 124,
    PLAT_ERROR_MOD_NOT_FOUND = 126,
    PLAT_ERROR_PROC_NOT_FOUND = 127,
    PLAT_ERROR_WAIT_NO_CHILDREN = 128,
    PLAT_ERROR_CHILD_NOT_COMPLETE = 129,
    PLAT_ERROR_NEGATIVE_SEEK = 131,
    PLAT_ERROR_SEEK_ON_DEVICE = 132,
    PLAT_ERROR_DIR_NOT_EMPTY = 145,
    PLAT_ERROR_BAD_EXE_FORMAT = 193,
    PLAT_ERROR_FILENAME_EXCED_RANGE = 206,
    PLAT_ERROR_DIRECTORY = 267,
    PLAT_ERROR_TOO_MANY_POSTS = 298,
    PLAT_ERROR_ALREADY_POSTED = 299,
    PLAT_ERROR_ALREADY_RESET = 300,
    PLAT_ERROR_INVALID_PROCID = 303,
    PLAT_ERROR_INVALID_THREADID = 309,
    PLAT_ERROR_MR_MSG_TOO_LONG = 316,
    PLAT_ERROR_MR_MID_NOT_FOUND = 317,
    PLAT_ERROR_MR_UN_ACC_MSGF = 318,
    PLAT_ERROR_INVALID_ADDRESS = 487,
    PLAT_ERROR_TIMEOUT = 640,
};
// Further codes the platform entries return.
enum {
    PLAT_ERROR_NO_MORE_SEARCH_HANDLES = 113,
    PLAT_ERROR_INVALID_ORDINAL = 182,
    PLAT_ERROR_SEM_NOT_FOUND = 187,
    PLAT_ERROR_ENVVAR_NOT_FOUND = 203,
    PLAT_ERROR_DUPLICATE_NAME = 285,
    PLAT_ERROR_THREAD_NOT_TERMINATED = 294,
    PLAT_ERROR_CPLIST_TOO_SMALL = 473,
};

// ---------------------------------------------------------------- files
// Open action flags (the "open flags" argument of DosOpen).
enum {
    PLAT_OPEN_ACTION_FAIL_IF_EXISTS = 0x0000,
    PLAT_OPEN_ACTION_OPEN_IF_EXISTS = 0x0001,
    PLAT_OPEN_ACTION_REPLACE_IF_EXISTS = 0x0002,
    PLAT_OPEN_ACTION_FAIL_IF_NEW = 0x0000,
    PLAT_OPEN_ACTION_CREATE_IF_NEW = 0x0010,
};
// Action taken, reported by DosOpen.
enum { PLAT_FILE_EXISTED = 1, PLAT_FILE_CREATED = 2, PLAT_FILE_TRUNCATED = 3 };
// Open mode.
enum {
    PLAT_OPEN_ACCESS_READONLY = 0x0000,
    PLAT_OPEN_ACCESS_WRITEONLY = 0x0001,
    PLAT_OPEN_ACCESS_READWRITE = 0x0002,
    PLAT_OPEN_SHARE_DENYREADWRITE = 0x0010,
    PLAT_OPEN_SHARE_DENYWRITE = 0x0020,
    PLAT_OPEN_SHARE_DENYREAD = 0x0030,
    PLAT_OPEN_SHARE_DENYNONE = 0x0040,
    PLAT_OPEN_FLAGS_NOINHERIT = 0x0080,
    PLAT_OPEN_FLAGS_SEQUENTIAL = 0x0100,
    PLAT_OPEN_FLAGS_RANDOM = 0x0200,
    PLAT_OPEN_FLAGS_NO_CACHE = 0x1000,
    PLAT_OPEN_FLAGS_FAIL_ON_ERROR = 0x2000,
    PLAT_OPEN_FLAGS_WRITE_THROUGH = 0x4000,
    PLAT_OPEN_FLAGS_DASD = 0x8000,
};
// File attribute bits.
enum {
    PLAT_FILE_NORMAL = 0x00,
    PLAT_FILE_READONLY = 0x01,
    PLAT_FILE_HIDDEN = 0x02,
    PLAT_FILE_SYSTEM = 0x04,
    PLAT_FILE_DIRECTORY = 0x10,
    PLAT_FILE_ARCHIVED = 0x20,
};
// Seek origins.
enum { PLAT_FILE_BEGIN = 0, PLAT_FILE_CURRENT = 1, PLAT_FILE_END = 2 };
// Handle types (low byte of DosQueryHType's type word).
enum { PLAT_HANDTYPE_FILE = 0, PLAT_HANDTYPE_DEVICE = 1, PLAT_HANDTYPE_PIPE = 2 };
// Information levels.
enum { PLAT_FIL_STANDARD = 1, PLAT_FIL_QUERYFULLNAME = 5 };

// Packed date and time words of the file system: date = day | month << 5 |
// (year - 1980) << 9; time = seconds/2 | minutes << 5 | hours << 11.
#pragma pack(push, 1)
typedef struct plat_filestatus3 {
    uint16_t date_creation, time_creation;
    uint16_t date_last_access, time_last_access;
    uint16_t date_last_write, time_last_write;
    uint32_t file_size;
    uint32_t file_alloc;
    uint32_t attributes;
} plat_filestatus3;  // 24 bytes

typedef struct plat_findbuf3 {
    uint32_t next_entry_offset;
    uint16_t date_creation, time_creation;
    uint16_t date_last_access, time_last_access;
    uint16_t date_last_write, time_last_write;
    uint32_t file_size;
    uint32_t file_alloc;
    uint32_t attributes;
    uint8_t name_length;
    char name[257];
} plat_findbuf3;  // 286 bytes
#pragma pack(pop)

plat_rc DosOpen(const char *name, plat_handle *handle, uint32_t *action_taken,
                uint32_t initial_size, uint32_t attributes, uint32_t open_flags,
                uint32_t open_mode, void *ea_buffer);
plat_rc DosClose(plat_handle handle);
plat_rc DosRead(plat_handle handle, void *buffer, uint32_t count, uint32_t *actual);
plat_rc DosWrite(plat_handle handle, const void *buffer, uint32_t count, uint32_t *actual);
plat_rc DosSetFilePtr(plat_handle handle, int32_t offset, uint32_t origin, uint32_t *new_position);
plat_rc DosSetFileSize(plat_handle handle, uint32_t size);
plat_rc DosQueryFileInfo(plat_handle handle, uint32_t level, void *buffer, uint32_t size);
plat_rc DosSetFileInfo(plat_handle handle, uint32_t level, const void *buffer, uint32_t size);
// *new_handle all bits set asks for a new handle, otherwise the target.
plat_rc DosDupHandle(plat_handle handle, plat_handle *new_handle);
plat_rc DosQueryHType(plat_handle handle, uint32_t *type, uint32_t *device_attr);
plat_rc DosQueryFHState(plat_handle handle, uint32_t *mode);
plat_rc DosSetFHState(plat_handle handle, uint32_t mode);
plat_rc DosResetBuffer(plat_handle handle);
// Raises (or lowers) the handle limit by *relative; *current_max gets the new limit.
plat_rc DosSetRelMaxFH(int32_t *relative, uint32_t *current_max);
plat_rc DosSetMaxFH(uint32_t count);

// ---------------------------------------------------------------- paths
// Names are OS/2 style: an optional drive letter and colon, '\' or '/' as
// separators.  Drives map to host directories (see the platform README).
plat_rc DosQueryPathInfo(const char *path, uint32_t level, void *buffer, uint32_t size);
plat_rc DosSetPathInfo(const char *path, uint32_t level, const void *buffer, uint32_t size,
                       uint32_t flags);
plat_rc DosDelete(const char *path);
plat_rc DosForceDelete(const char *path);
plat_rc DosCopy(const char *source, const char *target, uint32_t option);
plat_rc DosMove(const char *old_name, const char *new_name);
plat_rc DosCreateDir(const char *path, void *ea_buffer);
plat_rc DosDeleteDir(const char *path);
plat_rc DosSetCurrentDir(const char *path);
// Writes the directory of drive (0 current, 1 A:) without drive or leading
// backslash; on overflow returns 111 and stores the needed size in *size.
plat_rc DosQueryCurrentDir(uint32_t drive, char *buffer, uint32_t *size);
plat_rc DosQueryCurrentDisk(uint32_t *drive, uint32_t *logical_drive_map);
plat_rc DosSetDefaultDisk(uint32_t drive);
// *hdir all bits set asks for a new search handle.  Entries are plat_findbuf3.
plat_rc DosFindFirst(const char *spec, uint32_t *hdir, uint32_t attributes, void *buffer,
                     uint32_t size, uint32_t *count, uint32_t level);
plat_rc DosFindNext(uint32_t hdir, void *buffer, uint32_t size, uint32_t *count);
plat_rc DosFindClose(uint32_t hdir);
// Search control flags.
enum { PLAT_SEARCH_PATH = 0, PLAT_SEARCH_CUR_DIRECTORY = 1, PLAT_SEARCH_ENVIRONMENT = 2,
       PLAT_SEARCH_IGNORENETERRS = 4 };
plat_rc DosSearchPath(uint32_t control, const char *path_or_var, const char *name,
                      char *buffer, uint32_t size);

// ---------------------------------------------------------------- memory
enum {
    PLAT_PAG_READ = 0x0001,
    PLAT_PAG_WRITE = 0x0002,
    PLAT_PAG_EXECUTE = 0x0004,
    PLAT_PAG_GUARD = 0x0008,
    PLAT_PAG_COMMIT = 0x0010,
    PLAT_PAG_DECOMMIT = 0x0020,
    PLAT_OBJ_TILE = 0x0040,
    PLAT_PAG_DEFAULT = 0x0400,
    PLAT_PAG_SHARED = 0x2000,
    PLAT_PAG_FREE = 0x4000,
    PLAT_PAG_BASE = 0x10000,
    PLAT_OBJ_GETTABLE = 0x0100,
    PLAT_OBJ_GIVEABLE = 0x0200,
};
enum { PLAT_PAGE_SIZE = 4096, PLAT_ALLOC_GRANULE = 65536 };
plat_rc DosAllocMem(void **base, uint32_t size, uint32_t flags);
plat_rc DosSetMem(void *base, uint32_t size, uint32_t flags);
plat_rc DosFreeMem(void *base);
plat_rc DosQueryMem(void *base, uint32_t *size, uint32_t *flags);
// Shared memory: an object that children made by fork see at the same
// address (no names: PLAT_ERROR_NOT_SUPPORTED).  DosGetSharedMem checks that
// the address starts a shared object and gives it the access asked for.
plat_rc DosAllocSharedMem(void **base, const char *name, uint32_t size, uint32_t flags);
plat_rc DosGetSharedMem(void *base, uint32_t flags);
plat_rc DosFreeSharedMem(void *base);

// ---------------------------------------------------------------- semaphores
enum { PLAT_DC_SEM_SHARED = 0x01 };
enum { PLAT_SEM_INDEFINITE_WAIT = 0xFFFFFFFFu, PLAT_SEM_IMMEDIATE_RETURN = 0 };
plat_rc DosCreateEventSem(const char *name, plat_hev *hev, uint32_t attributes, uint32_t posted);
plat_rc DosOpenEventSem(const char *name, plat_hev *hev);
plat_rc DosCloseEventSem(plat_hev hev);
plat_rc DosPostEventSem(plat_hev hev);
plat_rc DosResetEventSem(plat_hev hev, uint32_t *post_count);
plat_rc DosWaitEventSem(plat_hev hev, uint32_t timeout_ms);
plat_rc DosQueryEventSem(plat_hev hev, uint32_t *post_count);

// ---------------------------------------------------------------- threads, processes
typedef struct plat_tib2 {
    uint32_t thread_id;
    uint32_t priority;
    uint32_t version;
    uint16_t must_complete_count;
    uint16_t must_complete_force;
} plat_tib2;

typedef struct plat_tib {
    void *exception_chain;  // head of the handler registration chain; -1 ends it
    void *stack_base;
    void *stack_limit;
    plat_tib2 *tib2;
    uint32_t version;
    uint32_t ordinal;
    // The run-time library's own word for the thread (the record of its
    // outermost signal deferral scope); null when the thread starts.
    void *runtime_word;
    // The run-time library's heap word for the thread (its directory of
    // per-thread heap caches); null when the thread starts.
    void *heap_word;
} plat_tib;

typedef struct plat_pib {
    uint32_t pid;
    uint32_t parent_pid;
    uint32_t module_handle;
    char *command_line;  // program name, zero, arguments, zero, zero
    char *environment;   // strings each ended by zero, block ended by an empty string
    uint32_t status;
    uint32_t type;
} plat_pib;

plat_rc DosGetInfoBlocks(plat_tib **tib, plat_pib **pib);

// System values.
enum {
    PLAT_QSV_MAX_PATH_LENGTH = 1,
    PLAT_QSV_VERSION_MAJOR = 11,
    PLAT_QSV_VERSION_MINOR = 12,
    PLAT_QSV_VERSION_REVISION = 13,
    PLAT_QSV_MS_COUNT = 14,
    PLAT_QSV_TIME_LOW = 15,
    PLAT_QSV_TIME_HIGH = 16,
    PLAT_QSV_TOTPHYSMEM = 17,
    PLAT_QSV_TOTRESMEM = 18,
    PLAT_QSV_TOTAVAILMEM = 19,
    PLAT_QSV_MAXPRMEM = 20,
    PLAT_QSV_MAXSHMEM = 21,
    PLAT_QSV_TIMER_INTERVAL = 22,
    PLAT_QSV_MAX_COMP_LENGTH = 23,
    PLAT_QSV_FOREGROUND_FS_SESSION = 24,
    PLAT_QSV_FOREGROUND_PROCESS = 25,
    PLAT_QSV_NUMPROCESSORS = 26,
    PLAT_QSV_MAX = 26,
};
plat_rc DosQuerySysInfo(uint32_t first, uint32_t last, void *buffer, uint32_t size);

#pragma pack(push, 1)
typedef struct plat_datetime {
    uint8_t hours, minutes, seconds, hundredths;
    uint8_t day, month;
    uint16_t year;
    int16_t timezone;  // minutes from UTC, -1 when unknown
    uint8_t weekday;   // 0 Sunday
} plat_datetime;  // 11 bytes
#pragma pack(pop)
plat_rc DosGetDateTime(plat_datetime *dt);

typedef struct plat_resultcodes {
    uint32_t termination_code;  // 0 exit, 1 hard error, 2 trap, 3 killed, 4 exception
    uint32_t result_code;
} plat_resultcodes;
enum { PLAT_EXEC_SYNC = 0, PLAT_EXEC_ASYNC = 1, PLAT_EXEC_ASYNCRESULT = 2 };
enum { PLAT_TC_EXIT = 0, PLAT_TC_HARDERROR = 1, PLAT_TC_TRAP = 2, PLAT_TC_KILLPROCESS = 3,
       PLAT_TC_EXCEPTION = 4 };
enum { PLAT_DCWA_PROCESS = 0, PLAT_DCWA_PROCESSTREE = 1 };
enum { PLAT_DCWW_WAIT = 0, PLAT_DCWW_NOWAIT = 1 };
enum { PLAT_EXIT_THREAD = 0, PLAT_EXIT_PROCESS = 1 };
enum { PLAT_CREATE_READY = 0, PLAT_CREATE_SUSPENDED = 1, PLAT_STACK_COMMITTED = 2 };

// args: program name, zero, argument text, zero, zero.  env: environment block.
plat_rc DosExecPgm(char *fail_name, uint32_t fail_size, uint32_t flags, const char *args,
                   const char *env, plat_resultcodes *results, const char *program);
plat_rc DosWaitChild(uint32_t action, uint32_t option, plat_resultcodes *results,
                     plat_pid *pid_out, plat_pid pid);
// Ends the thread or the process.  Ending the process stops its other
// threads, runs the registered module termination routines
// (DosPlatRegisterTermination) and does not return; the first thread to end
// the process chooses the exit code, and any other that tries meanwhile
// stops with the rest.
void DosExit(uint32_t action, uint32_t result);
typedef void (*plat_thread_fn)(uint32_t param);
plat_rc DosCreateThread(plat_tid *tid, plat_thread_fn start, uint32_t param, uint32_t flags,
                        uint32_t stack_size);
plat_rc DosWaitThread(plat_tid *tid, uint32_t option);
plat_rc DosResumeThread(plat_tid tid);
plat_rc DosSleep(uint32_t ms);
plat_rc DosKillProcess(uint32_t action, plat_pid pid);

plat_rc DosAllocThreadLocalMemory(uint32_t count, uint32_t **words);
plat_rc DosFreeThreadLocalMemory(uint32_t *words);
// Thread-local words live at a different address in each thread: the calling
// thread's copy of the words that WORDS (an address DosAllocThreadLocalMemory
// returned in any thread) stands for; null for an address it did not return.
uint32_t *DosPlatThreadLocalWords(uint32_t *words);

// Module loading over the host's dynamic loader.
plat_rc DosLoadModule(char *fail_name, uint32_t fail_size, const char *name, plat_hmod *hmod);
plat_rc DosFreeModule(plat_hmod hmod);
plat_rc DosQueryProcAddr(plat_hmod hmod, uint32_t ordinal, const char *name, void **address);
plat_rc DosQueryModFromEIP(plat_hmod *hmod, uint32_t *object, uint32_t name_size, char *name,
                           uint32_t *offset, uintptr_t address);

plat_rc DosScanEnv(const char *name, const char **value);
plat_rc DosError(uint32_t flags);

// ---------------------------------------------------------------- national language support
typedef struct plat_countrycode {
    uint32_t country;   // 0: the current country
    uint32_t codepage;  // 0: the current code page
} plat_countrycode;
plat_rc DosQueryCp(uint32_t size, uint32_t *code_pages, uint32_t *out_size);
// Pairs of first and last lead-byte values, ended by a pair of zeros.
plat_rc DosQueryDBCSEnv(uint32_t size, const plat_countrycode *cc, char *buffer);

// ---------------------------------------------------------------- console
#pragma pack(push, 1)
typedef struct plat_kbdkeyinfo {
    uint8_t ch;
    uint8_t scan;
    uint8_t status;
    uint8_t nls_shift;
    uint16_t shift_state;
    uint32_t time;
} plat_kbdkeyinfo;
typedef struct plat_stringinbuf {
    uint16_t size;
    uint16_t length_in;
} plat_stringinbuf;
#pragma pack(pop)
enum { PLAT_IO_WAIT = 0, PLAT_IO_NOWAIT = 1 };
uint16_t KbdCharIn(plat_kbdkeyinfo *key, uint16_t wait, uint16_t hkbd);
uint16_t KbdPeek(plat_kbdkeyinfo *key, uint16_t hkbd);
uint16_t KbdStringIn(char *buffer, plat_stringinbuf *length, uint16_t wait, uint16_t hkbd);
uint16_t VioWrtTTY(const char *text, uint16_t length, uint16_t hvio);
// The platform's own entry: waits at most timeout_ms for a key, which then
// stays waiting as after KbdPeek.  0 when a key waits, 640 when none came,
// 95 when a signal interrupted the wait (the caller decides whether to wait
// again), and the keyboard's own codes otherwise.
uint16_t KbdPlatWaitKey(uint32_t timeout_ms, uint16_t hkbd);

// ---------------------------------------------------------------- exceptions
// The calling thread's information block; its first word is the head of the
// exception handler chain.
plat_tib *DosPlatCurrentTib(void);
// Where every thread's information block lies: this many bytes from the
// thread's pointer (the word at %gs:0), as the block lies at a fixed place
// of the thread's segment on the system.  A thread's block is set up at its
// first platform call: until then its tib2 pointer is null, and
// DosPlatCurrentTib sets it up.
int32_t DosPlatTibOffset(void);

// ---------------------------------------------------------------- messages
// Message files are the indexed files of tools/msgc.py.  A bare file name is
// looked for in the current directory, the DPATH directories and the
// library's data directory; a name with a drive or a separator is used as
// given.  The text of NUMBER, with "%1".."%9" replaced by the first COUNT
// insertion strings (at most 9), goes into BUFFER without a terminator;
// *length gets its size.  Return codes: 0; 316 the text was cut at SIZE
// bytes (*length is SIZE); 317 no such message; 2 no such file; 318 the file
// cannot be read; 319 it is not a message file; 320 more than 9 insertions;
// 87 a null argument.  *length is 0 on every failure but 316.
enum { PLAT_ERROR_MR_INV_MSGF_FORMAT = 319, PLAT_ERROR_MR_INV_IVCOUNT = 320 };
// SEGMENT names messages bound into a module, which do not exist here: pass null.
plat_rc DosTrueGetMessage(const void *segment, const char *const *inserts, uint32_t count, char *buffer,
                          uint32_t size, uint32_t number, const char *file, uint32_t *length);
plat_rc DosGetMessage(const char *const *inserts, uint32_t count, char *buffer, uint32_t size,
                      uint32_t number, const char *file, uint32_t *length);
// Expands the insertions of a text already in memory, as above.
plat_rc DosInsertMessage(const char *const *inserts, uint32_t count, const char *text, uint32_t text_length,
                         char *buffer, uint32_t size, uint32_t *length);
// Writes LENGTH bytes of a message to a handle.
plat_rc DosPutMessage(plat_handle handle, uint32_t length, const char *text);

// ---------------------------------------------------------------- platform's own entries
// A module registers the routine that the loader would call when the process
// ends; DosExit(PLAT_EXIT_PROCESS) stops the process's other threads, then
// runs the routines, newest first, once, and ends the process with the code
// the first caller asked for.
plat_rc DosPlatRegisterTermination(void (*routine)(void));
// What DosExit found of the process's other threads when it began to end
// the process, for the termination routines it runs on that thread:
// PLAT_EXIT_ALONE (there were none), PLAT_EXIT_OTHERS_STOPPED (each one has
// stopped for good, so a lock one of them held will never be released) or
// PLAT_EXIT_OTHERS_RUNNING (some could not be stopped in time).  On any
// other thread, and before the process is ending, PLAT_EXIT_ALONE.
enum { PLAT_EXIT_ALONE = 0, PLAT_EXIT_OTHERS_STOPPED = 1, PLAT_EXIT_OTHERS_RUNNING = 2 };
uint32_t DosPlatExitThreads(void);
// A module that runs faster while the process has one thread registers the
// routine to call, once and on the starting thread, before a second thread
// can run: before DosCreateThread starts one, or when a thread the platform
// did not start first calls it.  Returns 1 when a second thread has already
// been seen (the routine is then not called), else 0.  Registration is meant
// for start-up, while the process has one thread.
int DosPlatSetThreadStartHook(void (*routine)(void));
// Arms, for the calling thread, one call of ROUTINE with ARG when the
// thread ends (not when the process ends): for a thread DosCreateThread
// started, before the thread counts as finished.  A null ARG disarms it.
// One routine serves the process: another one is refused (1); 0 when armed.
int DosPlatWatchThreadEnd(void (*routine)(void *), void *arg);
// Makes every other running thread of the process pass a full memory
// barrier before it returns, so that a thread that only stores a flag and
// then reads another needs no barrier of its own.  0 when done; nonzero
// when the system cannot (the caller's threads must then fence themselves).
// The first call decides, and should come while the process has one thread.
int DosPlatSerializeThreads(void);

#ifdef __cplusplus
}
#endif

#endif
