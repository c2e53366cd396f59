/* VRX32RTL extensions: the system interface layer.  Each operation makes one
   system call and returns the system's return code (0 for success); none of
   them sets errno. */
#ifndef _VRX_SYS_H
#define _VRX_SYS_H
#ifdef __cplusplus
extern "C" {
#endif

#include <_vrx/sys_records.h>

typedef void (*_SysThreadRoutine)(unsigned long parameter);

/* Files and handles */
unsigned long _SysOpenFile(unsigned long open_flags, unsigned long open_mode, unsigned long attributes,
                           const char *name, unsigned long *handle, unsigned long *action);
unsigned long _SysCloseFile(unsigned long handle);
unsigned long _SysReadFile(unsigned long handle, void *buffer, unsigned long count, unsigned long *read);
unsigned long _SysWriteFile(unsigned long handle, const void *buffer, unsigned long count,
                            unsigned long *written);
unsigned long _SysSetFilePtr(unsigned long handle, long offset, unsigned long origin, unsigned long *position);
unsigned long _SysSetFileSize(unsigned long handle, unsigned long size);
unsigned long _SysGetFileSize(unsigned long handle, unsigned long *size);
unsigned long _SysDupHandle(unsigned long handle, unsigned long *target);
unsigned long _SysQueryHType(unsigned long handle, unsigned long *type);
unsigned long _SysQueryFHState(unsigned long handle, unsigned long *state);
unsigned long _SysResetBuffers(unsigned long handle);
void _SysGetStdHandle(void);

/* Paths and directories */
unsigned long _SysQueryPathInfo(const char *path, _SysPathInfo *info);
unsigned long _SysGetPathAttr(const char *path, unsigned long *attributes);
unsigned long _SysSetPathAttr(const char *path, unsigned long attributes);
unsigned long _SysFileExist(const char *path);
unsigned long _SysGetFullPathname(const char *path, unsigned long size, char *buffer);
unsigned long _SysDeleteFile(const char *path);
unsigned long _SysForceDelete(const char *path);
unsigned long _SysCopyFile(const char *source, const char *target, unsigned long option);
unsigned long _SysCreateDir(const char *path);
unsigned long _SysRemoveDir(const char *path);
unsigned long _SysSetCurrentDir(const char *path);
unsigned long _SysGetCurrentDir(char *buffer, unsigned long *size);
unsigned long _SysGetCurrentDrive(unsigned long *drive);
unsigned long _SysSetDefaultDisk(unsigned long drive);
unsigned long _SysFindFirst(unsigned long *search, const char *spec, _SysFindData *found);
unsigned long _SysFindNext(unsigned long search, _SysFindData *found);
unsigned long _SysFindClose(unsigned long search);
unsigned long _SysSearchPath(unsigned long control, const char *path_or_variable, const char *name,
                             char *buffer, unsigned long size);

/* Memory: flags read 0x1, write 0x2, commit 0x10, tiled 0x40 */
unsigned long _SysAllocMem(void **base, unsigned long size, unsigned long flags_a, unsigned long flags_b);
unsigned long _SysSetMem(void *address, unsigned long size, unsigned long flags_a, unsigned long flags_b);
unsigned long _SysFreeMem(void *address);
unsigned long _SysQueryMem(void *address, unsigned long *size, unsigned long *state, unsigned long *access);

/* Processes, threads and modules */
unsigned long _SysCreateProcess(unsigned long flag, const char *arguments, const char *environment,
                                _ResultCodes *results, const char *program);
unsigned long _SysWaitProcess(unsigned long action, _ResultCodes *results, unsigned long *ended_pid,
                              unsigned long pid);
void _SysExitProcess(unsigned long code) __attribute__((__noreturn__));
unsigned long _SysCreateThread(unsigned long *tid, _SysThreadRoutine start, unsigned long parameter,
                               unsigned long stack_size, unsigned long flags, unsigned long *tid_copy);
unsigned long _SysWaitThread(unsigned long tid);
void _SysExitThread(unsigned long code) __attribute__((__noreturn__));
unsigned long _SysSleep(unsigned long milliseconds);
unsigned long _SysLoadModule(const char *name, unsigned long *module);
unsigned long _SysFreeModule(unsigned long module);
unsigned long _SysGetProcAddr(unsigned long module, const char *entry_name, void **address);
char *_SysGetCommandLine(void);
const char *_SysScanEnv(const char *name);

/* Time */
_SysDateTime *_SysGetDateTime(_SysDateTime *now);
unsigned long _SysGetTickCount(void);

/* National language support */
unsigned long _SysQueryCp(unsigned long *code_page);
unsigned long _SysQueryDBCSEnv(unsigned long size, const _SysCountryCode *country, char *buffer);

/* Console */
unsigned long _SysKbdCharIn(_SysKeyData *key);
unsigned long _SysKbdPeek(_SysKeyData *key);
unsigned long _SysKbdStringIn(char *buffer, unsigned long *length);
unsigned long _SysVioWrtTTY(const char *text, unsigned long length);

/* Messages: entry `number` of a message file, with `count` insertion
   strings; 316 when the message did not fit. */
unsigned long _SysRawGetMessage(const char *const *inserts, unsigned long count, char *buffer, unsigned long size,
                                unsigned long number, const char *file, unsigned long *length);
unsigned long _SysRawGetMessageEx(const char *const *inserts, unsigned long count, char *buffer,
                                  unsigned long size, unsigned long number, const char *file, unsigned long *length);
unsigned long _SysGetMessage(const char *const *inserts, unsigned long count, char **buffer, unsigned long *size,
                             unsigned long number, const char *file, unsigned long *length);
unsigned long _SysGetMessageEx(const char *const *inserts, unsigned long count, char **buffer,
                               unsigned long *size, unsigned long number, const char *file, unsigned long *length);

/* Errors and exceptions */
unsigned long _SysErrorMode(unsigned long flags);
void *_SysGetEHChainPointer(void);

/* 16-bit helpers */
unsigned long _DosFlatToSel(const void *address);
void *_DosSelToFlat(unsigned long segmented);

#ifdef __cplusplus
}
#endif
#endif
