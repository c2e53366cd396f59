// Temporary files and their names: tmpnam, _tempnam, tmpfile and _rmtmp,
// and the name generator they share.
#ifndef VRX_STDIO_TEMP_NAMES_H
#define VRX_STDIO_TEMP_NAMES_H

#include <cstddef>
#include <cstdint>

#include "stdio/stream.h"

namespace vrx {

inline constexpr std::size_t kTempNameSize = 260;  // L_tmpnam, with the zero
// Three hexadecimal digits of the process, five of the counter, and the
// extension: the part of a name after its directory.
inline constexpr std::size_t kTempLeafLength = 3 + 5 + 4;
inline constexpr std::uint32_t kTempCounterRange = 100000;
inline constexpr std::size_t kTempnamRandomLength = 8;
inline constexpr int kTempnamAttempts = 32;

enum : int { kErrNamesTaken = 17 };

// The directory of tmpnam and tmpfile names, ended by a separator, into
// `out` (kTempNameSize bytes): TMP when it names an existing directory that
// leaves room for a name, otherwise ".\".
void temp_directory(char *out);

// Builds directory + process + counter + extension into `out`
// (kTempNameSize bytes), trying counter values from the stored one until a
// name that neither a memory file nor a file has; the counter goes on past
// the name taken.  false with errno set (17 when every counter value is
// taken, 60 for a system error or a lock that cannot be taken).
bool temp_unique_name(const char *directory, const char *extension, char *out);

// The process's three lower-case hexadecimal digits.
void temp_process_digits(char out[3]);

// A directory that exists (_SysQueryPathInfo says so).
bool is_existing_directory(const char *path);

char *tmpnam(char *buffer);
char *_tempnam(const char *directory, const char *prefix);
FILE *tmpfile();
int _rmtmp();

}  // namespace vrx

#endif
