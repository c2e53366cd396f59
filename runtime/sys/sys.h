// The system interface layer: the _Sys operations through which the library
// (and any program that wants to) reaches the operating system.  Each
// operation makes one system call (a few make two) and returns the system's
// return code unchanged: 0 for success, otherwise the system's error number.
// The layer never sets errno; its callers translate the codes.
//
// Recurring behaviour:
//   - Operations that may open a handle (open, dup and the path queries)
//     raise the handle limit by 64 and retry once when the system reports
//     too many open files (4).
//   - _SysWriteFile returns 112 (disk full) when the system wrote fewer bytes
//     than asked without reporting an error.
//   - An operation that needs memory of its own returns 8 when malloc fails.
//
// Results behind pointers are written only on success unless the operation's
// comment says otherwise.
#ifndef VRX_RUNTIME_SYS_SYS_H
#define VRX_RUNTIME_SYS_SYS_H

#include <cstddef>
#include <cstdint>

#include "include/_vrx/sys_records.h"

namespace vrx {

// ---------------------------------------------------------------- records

// The records are public (vrx_sys.h, from include/_vrx/sys_records.h, which
// says what the fields hold); their layouts are checked here.
using SysPathInfo = ::_SysPathInfo;
using SysFindData = ::_SysFindData;
using SysKeyData = ::_SysKeyData;
using SysDateTime = ::_SysDateTime;
using ResultCodes = ::_ResultCodes;
using SysCountryCode = ::_SysCountryCode;

static_assert(sizeof(SysPathInfo) == 24);
static_assert(offsetof(SysPathInfo, creation) == 0 && offsetof(SysPathInfo, last_access) == 4 &&
              offsetof(SysPathInfo, last_write) == 8 && offsetof(SysPathInfo, size) == 12 &&
              offsetof(SysPathInfo, links) == 16 && offsetof(SysPathInfo, attributes) == 20);

inline constexpr std::size_t kSysFindNameField = 257;
static_assert(offsetof(SysFindData, attributes) == 0 && offsetof(SysFindData, name) == 4);
static_assert(sizeof(SysFindData::name) == 257);
static_assert(sizeof(SysFindData) == 264);  // 261 bytes of fields, padded to the word

static_assert(sizeof(SysKeyData) == 8 && offsetof(SysKeyData, scan_code) == 0 &&
              offsetof(SysKeyData, char_code) == 4);

static_assert(sizeof(SysDateTime) == 14);
static_assert(offsetof(SysDateTime, hours) == 0 && offsetof(SysDateTime, minutes) == 1 &&
              offsetof(SysDateTime, seconds) == 2 && offsetof(SysDateTime, hundredths) == 3 &&
              offsetof(SysDateTime, day) == 4 && offsetof(SysDateTime, month) == 5 &&
              offsetof(SysDateTime, year) == 6 && offsetof(SysDateTime, timezone) == 8 &&
              offsetof(SysDateTime, weekday) == 10 && offsetof(SysDateTime, pad) == 11 &&
              offsetof(SysDateTime, milliseconds) == 12);

static_assert(sizeof(ResultCodes) == 8 && offsetof(ResultCodes, result_code) == 4);

static_assert(sizeof(SysCountryCode) == 8 && offsetof(SysCountryCode, codepage) == 4);

using SysThreadRoutine = void (*)(std::uint32_t parameter);

// ---------------------------------------------------------------- files and handles

// Opens or creates a file.  The attribute of a new file is attributes & 0x37;
// the other bits of `attributes` are or-ed into the open mode, and so is the
// fail-on-error bit 0x2000 (hard errors come back as return codes).
std::uint32_t _SysOpenFile(std::uint32_t open_flags, std::uint32_t open_mode, std::uint32_t attributes,
                           const char *name, std::uint32_t *handle, std::uint32_t *action);
std::uint32_t _SysCloseFile(std::uint32_t handle);
std::uint32_t _SysReadFile(std::uint32_t handle, void *buffer, std::uint32_t count, std::uint32_t *read);
// A write that stores fewer bytes than asked returns 112 with the count written.
std::uint32_t _SysWriteFile(std::uint32_t handle, const void *buffer, std::uint32_t count,
                            std::uint32_t *written);
// origin: 0 start, 1 current position, 2 end.
std::uint32_t _SysSetFilePtr(std::uint32_t handle, std::int32_t offset, std::uint32_t origin,
                             std::uint32_t *position);
std::uint32_t _SysSetFileSize(std::uint32_t handle, std::uint32_t size);
std::uint32_t _SysGetFileSize(std::uint32_t handle, std::uint32_t *size);
// *target all bits set asks for a new handle; otherwise the handle to reuse.
std::uint32_t _SysDupHandle(std::uint32_t handle, std::uint32_t *target);
// type: 0 disk file, 1 character device, 2 pipe.
std::uint32_t _SysQueryHType(std::uint32_t handle, std::uint32_t *type);
std::uint32_t _SysQueryFHState(std::uint32_t handle, std::uint32_t *state);
// Commits the file's buffers.
std::uint32_t _SysResetBuffers(std::uint32_t handle);
// Kept for programs that call it; does nothing.
void _SysGetStdHandle();

// ---------------------------------------------------------------- paths and directories

std::uint32_t _SysQueryPathInfo(const char *path, SysPathInfo *info);
std::uint32_t _SysGetPathAttr(const char *path, std::uint32_t *attributes);
// Rewrites the attribute word of the file's information.
std::uint32_t _SysSetPathAttr(const char *path, std::uint32_t attributes);
// 0 when the path exists.
std::uint32_t _SysFileExist(const char *path);
// The fully qualified form of `path`.
std::uint32_t _SysGetFullPathname(const char *path, std::uint32_t size, char *buffer);
std::uint32_t _SysDeleteFile(const char *path);
// Deletes without keeping a recoverable copy.
std::uint32_t _SysForceDelete(const char *path);
std::uint32_t _SysCopyFile(const char *source, const char *target, std::uint32_t option);
std::uint32_t _SysCreateDir(const char *path);
std::uint32_t _SysRemoveDir(const char *path);
std::uint32_t _SysSetCurrentDir(const char *path);
// Writes "X:\" and the current directory.  *size is the buffer's size on
// entry and the size the system reported plus the 3 prefix characters on
// return; a size of 3 or less only asks for the needed size (111).
std::uint32_t _SysGetCurrentDir(char *buffer, std::uint32_t *size);
// drive: 1 for A.
std::uint32_t _SysGetCurrentDrive(std::uint32_t *drive);
std::uint32_t _SysSetDefaultDisk(std::uint32_t drive);
// Starts a search for ordinary files matching `spec`, one entry per call.
std::uint32_t _SysFindFirst(std::uint32_t *search, const char *spec, SysFindData *found);
std::uint32_t _SysFindNext(std::uint32_t search, SysFindData *found);
std::uint32_t _SysFindClose(std::uint32_t search);
// path_or_variable is a path list or, with the environment flag, the name of
// a variable holding one.
std::uint32_t _SysSearchPath(std::uint32_t control, const char *path_or_variable, const char *name,
                             char *buffer, std::uint32_t size);

// ---------------------------------------------------------------- memory

// Flag values the library passes.
inline constexpr std::uint32_t kSysMemRead = 0x1;
inline constexpr std::uint32_t kSysMemWrite = 0x2;
inline constexpr std::uint32_t kSysMemCommit = 0x10;
inline constexpr std::uint32_t kSysMemTiled = 0x40;

// The two flag words are or-ed.
std::uint32_t _SysAllocMem(void **base, std::uint32_t size, std::uint32_t flags_a, std::uint32_t flags_b);
std::uint32_t _SysSetMem(void *address, std::uint32_t size, std::uint32_t flags_a, std::uint32_t flags_b);
std::uint32_t _SysFreeMem(void *address);
// state = flags & 0x70, access = flags & 0x40F; both are written whatever
// the return code.
std::uint32_t _SysQueryMem(void *address, std::uint32_t *size, std::uint32_t *state, std::uint32_t *access);

// ---------------------------------------------------------------- processes, threads, modules

// Runs a program.  arguments: program name, zero, argument text, zero, zero;
// environment: strings each ended by a zero, then a zero.  Blocks that cross
// a 64 KB unit are copied so that the system gets them within one unit.
std::uint32_t _SysCreateProcess(std::uint32_t flag, const char *arguments, const char *environment,
                                ResultCodes *results, const char *program);
// Waits for a child to end.
std::uint32_t _SysWaitProcess(std::uint32_t action, ResultCodes *results, std::uint32_t *ended_pid,
                              std::uint32_t pid);
[[noreturn]] void _SysExitProcess(std::uint32_t code);
// The identifier is copied to *tid_copy whatever the result.
std::uint32_t _SysCreateThread(std::uint32_t *tid, SysThreadRoutine start, std::uint32_t parameter,
                               std::uint32_t stack_size, std::uint32_t flags, std::uint32_t *tid_copy);
std::uint32_t _SysWaitThread(std::uint32_t tid);
[[noreturn]] void _SysExitThread(std::uint32_t code);
// 0 gives up the rest of the time slice.
std::uint32_t _SysSleep(std::uint32_t milliseconds);
std::uint32_t _SysLoadModule(const char *name, std::uint32_t *module);
std::uint32_t _SysFreeModule(std::uint32_t module);
std::uint32_t _SysGetProcAddr(std::uint32_t module, const char *entry_name, void **address);
// The process's command line: program name, zero, arguments, zero, zero.
char *_SysGetCommandLine();
// The value of an environment variable, or null when it is not set.
const char *_SysScanEnv(const char *name);

// ---------------------------------------------------------------- time

// Fills *now and returns now.
SysDateTime *_SysGetDateTime(SysDateTime *now);
// The system's millisecond counter.
std::uint32_t _SysGetTickCount();

// ---------------------------------------------------------------- national language support

// The current code page.
std::uint32_t _SysQueryCp(std::uint32_t *code_page);
// Pairs of first and last lead-byte values, ended by a pair of zeros.
std::uint32_t _SysQueryDBCSEnv(std::uint32_t size, const SysCountryCode *country, char *buffer);

// ---------------------------------------------------------------- console

// Waits for a key.
std::uint32_t _SysKbdCharIn(SysKeyData *key);
// The waiting key's codes (zero when none); the key stays waiting.
std::uint32_t _SysKbdPeek(SysKeyData *key);
// Reads a line of at most min(*length, 255) characters into buffer, ended
// with a zero; *length becomes the number read.
std::uint32_t _SysKbdStringIn(char *buffer, std::uint32_t *length);
std::uint32_t _SysVioWrtTTY(const char *text, std::uint32_t length);

// ---------------------------------------------------------------- errors and exceptions

// Whether hard errors and exceptions are shown to the user.
std::uint32_t _SysErrorMode(std::uint32_t flags);
// The head of the calling thread's exception handler registration chain.
void *_SysGetEHChainPointer();

// ---------------------------------------------------------------- 16-bit helpers

// A flat address as a 16:16 address of the tiled mapping, and back.
std::uint32_t _DosFlatToSel(const void *address);
void *_DosSelToFlat(std::uint32_t segmented);
// Keeps the stack area of a 16-bit call inside one 64 KB unit; see the
// definition for why it has nothing to move here.
void __QVRThunkProlog();

}  // namespace vrx

#endif
