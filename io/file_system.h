// The file system functions (direct.h, sys/stat.h, sys/utime.h, io.h and
// stdlib.h's path functions) for the library's own code and the unit tests,
// and what they share: their errno values, the maximum sizes of the path
// parts and the character lengths of path text.
#ifndef VRX_IO_FILE_SYSTEM_H
#define VRX_IO_FILE_SYSTEM_H

#include <cstddef>
#include <cstdint>

#include "io/stat_records.h"
#include "nls/ctype_functions.h"
#include "runtime/runtime_data.h"

namespace vrx {

// errno values of the file system functions (the handle layer's, io/handle_table.h,
// and these).
enum : int {
    kErrFsRange = 2,       // a result does not fit the caller's buffer
    kErrFsBadChar = 4,     // a path holds an invalid double-byte character
    kErrFsNoMemory = 13,
    kErrFsNoEntry = 23,
    kErrFsAccess = 24,
    kErrFsTooManyFiles = 25,
    kErrFsInvalid = 36,
    kErrFsHandle = 43,
};

// The largest path and path parts (stdlib.h _MAX_PATH and its companions),
// each with its terminating zero.
inline constexpr std::size_t kMaxPath = 260;
inline constexpr std::size_t kMaxDrive = 3;
inline constexpr std::size_t kMaxDir = 256;
inline constexpr std::size_t kMaxFname = 256;
inline constexpr std::size_t kMaxExt = 256;

// The bytes of the character at p in path text, by the current locale's
// character lengths: 2 for a double-byte character, 1 for any other byte
// (the terminator included), 0 for a lead byte that the text ends after.
inline int path_char_length(const char *p) {
    if (static_cast<unsigned char>(*p) < 0x80) return 1;
    int bytes = mblen(p, 2);
    return bytes < 0 ? 0 : bytes == 0 ? 1 : bytes;
}

inline bool is_path_separator(char c) { return c == '\\' || c == '/'; }

int __stat(const char *path, StatRecord *record);
int _stat(const char *path, StatRecordCompat *record);
int __fstat(int handle, StatRecord *record);
int _fstat(int handle, StatRecordCompat *record);
int __utime(const char *path, UtimeRecord *times);
int _utime(const char *path, UtimeRecordCompat *times);
// The compatibility record of a status record: the 32-bit times truncated
// toward zero (-1 for a time outside their range).
void stat_to_compat(const StatRecord &from, StatRecordCompat *to);

int _access(const char *path, int mode);
int _chmod(const char *path, int mode);
int _mkdir(const char *path);
int _rmdir(const char *path);
int _chdir(const char *path);
char *_getcwd(char *buffer, int size);
char *_getdcwd(int drive, char *buffer, int size);
int _chdrive(int drive);
int _getdrive();
char *_fullpath(char *buffer, const char *path, std::size_t size);
void _makepath(char *path, const char *drive, const char *dir, const char *name, const char *ext);
void _splitpath(const char *path, char *drive, char *dir, char *name, char *ext);
void _searchenv(const char *name, const char *variable, char *result);

}  // namespace vrx

#endif
