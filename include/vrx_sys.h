/* VRX32RTL extensions: the system interface layer.  Each operation makes one
   system call and returns the system's return code (0 for success); none of
   them sets errno. */
#ifndef _VRX_SYS_H
#define _VRX_SYS_H
#ifdef __cplusplus
extern "C" {
#endif

#include <_vrx/sys_records.h>

typedef void (*_SysThreadRoutine)(unsigned long __parameter);

/* Files and handles */
unsigned long _SysOpenFile(unsigned long __open_flags, unsigned long __open_mode, unsigned long __attributes,
                           const char *__name, unsigned long *__handle, unsigned long *__action);
unsigned long _SysCloseFile(unsigned long __handle);
unsigned long _SysReadFile(unsigned long __handle, void *__buffer, unsigned long __count, unsigned long *__read);
unsigned long _SysWriteFile(unsigned long __handle, const void *__buffer, unsigned long __count,
                            unsigned long *__written);
unsigned long _SysSetFilePtr(unsigned long __handle, long __offset, unsigned long __origin, unsigned long *__position);
unsigned long _SysSetFileSize(unsigned long __handle, unsigned long __size);
unsigned long _SysGetFileSize(unsigned long __handle, unsigned long *__size);
unsigned long _SysDupHandle(unsigned long __handle, unsigned long *__target);
unsigned long _SysQueryHType(unsigned long __handle, unsigned long *__type);
unsigned long _SysQueryFHState(unsigned long __handle, unsigned long *__state);
unsigned long _SysResetBuffers(unsigned long __handle);
void _SysGetStdHandle(void);

/* Paths and directories */
unsigned long _SysQueryPathInfo(const char *__path, _SysPathInfo *__info);
unsigned long _SysGetPathAttr(const char *__path, unsigned long *__attributes);
unsigned long _SysSetPathAttr(const char *__path, unsigned long __attributes);
unsigned long _SysFileExist(const char *__path);
unsigned long _SysGetFullPathname(const char *__path, unsigned long __size, char *__buffer);
unsigned long _SysDeleteFile(const char *__path);
unsigned long _SysForceDelete(const char *__path);
unsigned long _SysCopyFile(const char *__source, const char *__target, unsigned long __option);
unsigned long _SysCreateDir(const char *__path);
unsigned long _SysRemoveDir(const char *__path);
unsigned long _SysSetCurrentDir(const char *__path);
unsigned long _SysGetCurrentDir(char *__buffer, unsigned long *__size);
unsigned long _SysGetCurrentDrive(unsigned long *__drive);
unsigned long _SysSetDefaultDisk(unsigned long __drive);
unsigned long _SysFindFirst(unsigned long *__search, const char *__spec, _SysFindData *__found);
unsigned long _SysFindNext(unsigned long __search, _SysFindData *__found);
unsigned long _SysFindClose(unsigned long __search);
unsigned long _SysSearchPath(unsigned long __control, const char *__path_or_variable, const char *__name,
                             char *__buffer, unsigned long __size);

/* Memory: flags read 0x1, write 0x2, commit 0x10, tiled 0x40 */
unsigned long _SysAllocMem(void **__base, unsigned long __size, unsigned long __flags_a, unsigned long __flags_b);
unsigned long _SysSetMem(void *__address, unsigned long __size, unsigned long __flags_a, unsigned long __flags_b);
unsigned long _SysFreeMem(void *__address);
unsigned long _SysQueryMem(void *__address, unsigned long *__size, unsigned long *__state, unsigned long *__access);

/* Processes, threads and modules */
unsigned long _SysCreateProcess(unsigned long __flag, const char *__arguments, const char *__environment,
                                _ResultCodes *__results, const char *__program);
unsigned long _SysWaitProcess(unsigned long __action, _ResultCodes *__results, unsigned long *__ended_pid,
                              unsigned long __pid);
void _SysExitProcess(unsigned long __code) __attribute__((__noreturn__));
unsigned long _SysCreateThread(unsigned long *__tid, _SysThreadRoutine __start, unsigned long __parameter,
                               unsigned long __stack_size, unsigned long __flags, unsigned long *__tid_copy);
unsigned long _SysWaitThread(unsigned long __tid);
void _SysExitThread(unsigned long __code) __attribute__((__noreturn__));
unsigned long _SysSleep(unsigned long __milliseconds);
unsigned long _SysLoadModule(const char *__name, unsigned long *__module);
unsigned long _SysFreeModule(unsigned long __module);
unsigned long _SysGetProcAddr(unsigned long __module, const char *__entry_name, void **__address);
char *_SysGetCommandLine(void);
const char *_SysScanEnv(const char *__name);

/* Time */
_SysDateTime *_SysGetDateTime(_SysDateTime *__now);
unsigned long _SysGetTickCount(void);

/* National language support */
unsigned long _SysQueryCp(unsigned long *__code_page);
unsigned long _SysQueryDBCSEnv(unsigned long __size, const _SysCountryCode *__country, char *__buffer);

/* Console */
unsigned long _SysKbdCharIn(_SysKeyData *__key);
unsigned long _SysKbdPeek(_SysKeyData *__key);
unsigned long _SysKbdStringIn(char *__buffer, unsigned long *__length);
unsigned long _SysVioWrtTTY(const char *__text, unsigned long __length);

/* Messages: entry `__number` of a message file, with `__count` insertion
   strings; 316 when the message did not fit. */
unsigned long _SysRawGetMessage(const char *const *__inserts, unsigned long __count, char *__buffer,
                                unsigned long __size, unsigned long __number, const char *__file,
                                unsigned long *__length);
unsigned long _SysRawGetMessageEx(const char *const *__inserts, unsigned long __count, char *__buffer,
                                  unsigned long __size, unsigned long __number, const char *__file,
                                  unsigned long *__length);
unsigned long _SysGetMessage(const char *const *__inserts, unsigned long __count, char **__buffer,
                             unsigned long *__size, unsigned long __number, const char *__file,
                             unsigned long *__length);
unsigned long _SysGetMessageEx(const char *const *__inserts, unsigned long __count, char **__buffer,
                               unsigned long *__size, unsigned long __number, const char *__file,
                               unsigned long *__length);

/* Errors and exceptions */
unsigned long _SysErrorMode(unsigned long __flags);
void *_SysGetEHChainPointer(void);

/* 16-bit helpers */
unsigned long _DosFlatToSel(const void *__address);
void *_DosSelToFlat(unsigned long __segmented);

#ifdef __cplusplus
}
#endif
#endif
