// The handle table: one flag word per system file handle, indexed by the
// handle number, in reserved memory committed page by page; and the handle
// layer's functions.
#ifndef VRX_IO_HANDLE_TABLE_H
#define VRX_IO_HANDLE_TABLE_H

#include <cstdint>

namespace vrx {

inline constexpr std::uint32_t kHandleTableBytes = 266240;
inline constexpr std::uint32_t kHandleLimit = 65536;  // handles 0 to 65,535 have entries
inline constexpr std::uint32_t kEntriesInFirstPage = 1022;
inline constexpr std::uint32_t kEntriesPerPage = 1024;
static_assert(8 + kHandleLimit * 4 <= kHandleTableBytes);
static_assert(8 + kEntriesInFirstPage * 4 == 4096);
static_assert(kEntriesPerPage * 4 == 4096);

// Flag word bits.
inline constexpr std::uint32_t kHandleDevice = 0x01;
inline constexpr std::uint32_t kHandleText = 0x02;
inline constexpr std::uint32_t kHandleAppend = 0x04;
inline constexpr std::uint32_t kHandleCtrlZRead = 0x08;
inline constexpr std::uint32_t kHandleCtrlZRemoved = 0x10;
inline constexpr std::uint32_t kHandleCtrlZDropped = 0x20;

struct HandleTable {
    std::uint32_t reserved;
    std::uint32_t committed_entries;
    // one 32-bit entry per handle follows, up to the committed count
};

bool handle_table_reserve();
void handle_table_release();
// Sets a handle's flag word, committing table pages as needed; false for a
// handle without an entry or when its page cannot be committed.
bool handle_table_set_flags(std::uint32_t handle, std::uint32_t flags);
// The committed entry count (for tests of the page-by-page growth).
std::uint32_t handle_table_committed_entries();

// Open flags.
inline constexpr int kOpenWriteOnly = 1;
inline constexpr int kOpenReadWrite = 2;
inline constexpr int kOpenReadOnly = 4;
inline constexpr int kOpenAppend = 0x0008;
inline constexpr int kOpenNoInherit = 0x0080;
inline constexpr int kOpenCreate = 0x0100;
inline constexpr int kOpenTruncate = 0x0200;
inline constexpr int kOpenExclusive = 0x0400;
inline constexpr int kOpenText = 0x4000;
inline constexpr int kOpenBinary = 0x8000;
// Share modes.
inline constexpr int kShareDenyReadWrite = 0x10;
inline constexpr int kShareDenyWrite = 0x20;
inline constexpr int kShareDenyRead = 0x30;
inline constexpr int kShareDenyNone = 0x40;
// Permissions.
inline constexpr int kPermitRead = 0x100;
inline constexpr int kPermitWrite = 0x80;

// errno values of the handle layer.
enum : int {
    kErrHandleExists = 16,
    kErrNoEntry = 23,
    kErrAccess = 24,
    kErrTooManyFiles = 25,
    kErrInvalid = 36,
    kErrHandle = 43,
    kErrNoSpace = 45,
};

int _open(const char *path, int flags, ...);
int _sopen(const char *path, int flags, int share, ...);
int _creat(const char *path, int permission);
int _close(int fd);
int _read(int fd, void *buffer, unsigned count);
int _write(int fd, const void *buffer, unsigned count);
long _lseek(int fd, long offset, int origin);
long _tell(int fd);
int __eof(int fd);
int _chsize(int fd, long size);
int _dup(int fd);
int _dup2(int fd, int fd2);
int _setmode(int fd, int mode);
int _isatty(int fd);
long _filelength(int fd);
int _umask(int mask);
int _get_handle_flags(int fd);
int _is_fd_open(int fd);

// errno for a failed read, write or seek of the handle layer.
void io_set_error(std::uint32_t rc);

}  // namespace vrx

#endif
