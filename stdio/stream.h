// The stream record (FILE), the stream list and the stream layer's internal
// operations.  The record's layout is part of the library's interface: every
// offset is checked below.
#ifndef VRX_STDIO_STREAM_H
#define VRX_STDIO_STREAM_H

#include <cstddef>
#include <cstdint>

#include "runtime/deferral.h"
#include "runtime/exported_data.h"
#include "runtime/runtime_data.h"
#include "runtime/runtime_lock.h"
#include "include/_vrx/stdio_records.h"

namespace vrx {

// Status bits.
inline constexpr std::uint8_t kStatusEof = 0x01;
inline constexpr std::uint8_t kStatusError = 0x02;

// Last operation.
inline constexpr std::uint8_t kOpNone = 0;
inline constexpr std::uint8_t kOpRead = 1;
inline constexpr std::uint8_t kOpWrite = 2;
inline constexpr std::uint8_t kOpSeek = 3;
inline constexpr std::uint8_t kOpFlush = 4;

// Access.
inline constexpr std::uint32_t kAccessRead = 1;
inline constexpr std::uint32_t kAccessWrite = 2;
inline constexpr std::uint32_t kAccessAppend = 4;
inline constexpr std::uint32_t kAccessUpdate = 8;

// Buffering.
inline constexpr std::uint32_t kBufferFull = 1;
inline constexpr std::uint32_t kBufferLine = 2;
inline constexpr std::uint32_t kBufferNone = 3;

// Kind.
inline constexpr std::uint8_t kKindFile = 0;
inline constexpr std::uint8_t kKindMemory = 1;
inline constexpr std::uint8_t kKindUndecided = 3;

// flags.
inline constexpr std::uint8_t kFlagRemoveAtClose = 0x01;
inline constexpr std::uint8_t kFlagUserBuffer = 0x02;
inline constexpr std::uint8_t kFlagWriteThrough = 0x04;
inline constexpr std::uint8_t kFlagVariableRecords = 0x10;
inline constexpr std::uint8_t kFlagStandard = 0x20;
inline constexpr std::uint8_t kFlagDevice = 0x80;

// more flags.
inline constexpr std::uint8_t kMoreNoRecordLength = 0x02;
inline constexpr std::uint8_t kMoreNoBlockSize = 0x04;
inline constexpr std::uint8_t kMoreNoRecordFormat = 0x08;
inline constexpr std::uint8_t kMoreHardEnd = 0x10;
inline constexpr std::uint8_t kMoreCtrlZHandled = 0x20;

inline constexpr std::uint32_t kDefaultBufferSize = 4096;
inline constexpr std::uint32_t kConversionBufferSize = 8192;
inline constexpr int kEof = -1;

// errno values of the stream layer.
enum : int {
    kErrBadMode = 3,
    kErrBadName = 4,
    kErrBadBufferMode = 7,
    kErrStreamError = 8,
    kErrSharing = 9,
    kErrOpenFailed = 10,
    kErrBufferAfterIo = 11,
    kErrNullStream = 12,
    kErrNoMemory = 13,
    kErrBufferNoSize = 14,
    kErrSeekDevice = 19,
    kErrPositionRange = 20,
    kErrBadSeek = 22,
    kErrReadAfterWrite = 28,
    kErrEndOfFile = 29,
    kErrNotReadable = 30,
    kErrPushbackFull = 31,
    kErrPushbackEof = 32,
    kErrPushbackAfterWrite = 33,
    kErrMemoryStream = 39,
    kErrNotWritable = 40,
    kErrWriteAfterRead = 41,
    kErrBadHandle = 43,
    kErrRecordTooLarge = 49,
    kErrBlockBelowRecord = 51,
    kErrBadMultibyte = 52,
};

using FILE = ::_FILE;  // include/_vrx/stdio_records.h, the record programs see

static_assert(sizeof(FILE) == 140);
static_assert(offsetof(FILE, _cur) == 0 && offsetof(FILE, _status) == 8 && offsetof(FILE, _buffer_size) == 12 &&
              offsetof(FILE, _pushback_count) == 16 && offsetof(FILE, _pushback) == 24 &&
              offsetof(FILE, _last_op) == 27 && offsetof(FILE, _orientation) == 28 && offsetof(FILE, _buffer) == 29 &&
              offsetof(FILE, _available) == 33 && offsetof(FILE, _held) == 37 && offsetof(FILE, _lock) == 44 &&
              offsetof(FILE, _handle) == 64 && offsetof(FILE, _next) == 68 && offsetof(FILE, _previous) == 72 &&
              offsetof(FILE, _dd_name) == 76 && offsetof(FILE, _file_name) == 80 && offsetof(FILE, _text) == 84 &&
              offsetof(FILE, _kind) == 85 && offsetof(FILE, _lookahead) == 86 && offsetof(FILE, _access) == 88 &&
              offsetof(FILE, _lead_bytes) == 94 && offsetof(FILE, _buffering) == 112 && offsetof(FILE, _flags) == 116 &&
              offsetof(FILE, _more_flags) == 117 && offsetof(FILE, _position) == 120 &&
              offsetof(FILE, _memory_block) == 124 && offsetof(FILE, _memory_offset) == 128 &&
              offsetof(FILE, _reserved8) == 132 && offsetof(FILE, _reserved9) == 136);
// The reserved places, two of which hold the text input's bookkeeping.
static_assert(offsetof(FILE, _removed_cr) == 4 && offsetof(FILE, _reserved1) == 9 &&
              offsetof(FILE, _cr_marks) == 20 && offsetof(FILE, _reserved3) == 26 &&
              offsetof(FILE, _reserved4) == 41 && offsetof(FILE, _reserved5) == 92 &&
              offsetof(FILE, _reserved6) == 110 && offsetof(FILE, _reserved7) == 118 &&
              offsetof(FILE, _reserved10) == 137);

// fpos_t: the byte position for a file stream; the memory file block and
// the offset in it for a memory stream (stdio/memory_file.h).
using StreamPosition = ::_FPOS_T;
static_assert(sizeof(StreamPosition) == 8 && offsetof(StreamPosition, _block_offset) == 4);

// The lock sits at a multiple of 4 in a record that is itself aligned to 4.
inline RuntimeLock *stream_lock(FILE *f) {
    return reinterpret_cast<RuntimeLock *>(reinterpret_cast<unsigned char *>(f) + offsetof(FILE, _lock));
}

// The three standard stream records: input, output, error.
extern FILE standard_stream_records[3];

inline FILE *stream_list_head() { return static_cast<FILE *>(runtime_globals.stream_list); }
bool stream_in_list(FILE *f);

// Options parsed from a mode string.
struct OpenOptions {
    std::uint8_t text = 1;
    std::uint8_t kind = kKindUndecided;
    std::uint32_t access = 0;
    std::uint32_t record_length = 0;
    std::uint32_t block_size = kDefaultBufferSize;
    std::uint32_t defaults = 0x0E;  // bit 0 variable records; 1 no lrecl; 2 no blksize; 3 no recfm
};

// Options parsed from a data-definition value.
struct DdOptions {
    char *name = nullptr;       // the "dd:" name, allocated, or null
    char *file_name = nullptr;  // allocated
    std::uint32_t block_size = kDefaultBufferSize;
    std::uint32_t record_length = 0;
    std::uint32_t share = 1;
    std::uint32_t flags = 24;  // bit 0 write-through; 2 memory file; 3 no lrecl; 4 no blksize
};

// false with errno set for a bad mode string.
bool parse_mode(const char *mode, OpenOptions *options);
// false with errno set for a bad name; on success the names are allocated.
bool parse_file_name(const char *name, DdOptions *dd);
void free_dd_options(DdOptions *dd);

// Creates a zero-filled record from the options, with its lock, linked at
// the head of the list (the list lock is held); null with errno set.  Takes
// over the names of `dd`.
FILE *stream_create(const OpenOptions &options, DdOptions *dd);
// Fills in a record for reopening (no allocation of the record or its lock).
void stream_fill(FILE *f, const OpenOptions &options, DdOptions *dd);
// Releases what a record holds: the buffer, the lock, and unless it is a
// standard stream (or `keep_record`) the names, its place in the list and
// the record itself.
void stream_release(FILE *f, bool keep_record);
// Opens the file of a file stream whose names are filled in; allocates the
// buffer.  false with errno set; the handle is closed on failure.
bool stream_open_file(FILE *f, std::uint32_t share, bool write_through, bool no_inherit);
bool stream_allocate_buffer(FILE *f);
// Queries the handle type: device flag, line buffering for a character device.
void stream_query_device(FILE *f);

// Flushes one stream (lock held): 0 or -1.
int stream_flush(FILE *f);
// Closes one stream (lock held, list lock held): 0 or -1.  On success the
// record is released (kept when `keep_record`).
int stream_close(FILE *f, bool keep_record);

// Whether a memory file of that name exists (stdio/memory_file.cpp): the
// first form with the file name lock held (it guards the memory file list),
// the second takes it.
bool memory_file_exists(const char *name);
bool memory_file_listed(const char *name);

// The calling thread's 8,192-byte conversion area.
char *conversion_buffer();

// The byte movers of stdio/stream_io.cpp.
std::uint32_t stream_raw_read(FILE *f, char *dst, std::uint32_t want);
std::uint32_t stream_translate_input(FILE *f, const char *raw, std::uint32_t n, char *dst, std::uint8_t *marks,
                                     std::uint32_t *removed);
std::uint32_t stream_physical_write(FILE *f, const char *data, std::uint32_t n);
bool stream_write_buffer(FILE *f);

// The checks before writing (error bit, access, a write after a read), which
// also make an unoriented stream byte oriented: false with errno set and,
// but for the error bit's own case, the error bit set.
bool stream_check_write(FILE *f);

// Sets the error bit with errno.
inline void stream_fail(FILE *f, int err) {
    f->_status |= kStatusError;
    set_errno(err);
}
inline void stream_fail_os(FILE *f, std::uint32_t rc) {
    f->_status |= kStatusError;
    set_os_error(rc);
}

// Bytes of the buffer not yet delivered (the count from before the first
// pushback while characters are pushed back).
inline std::uint32_t stream_unread(const FILE *f) { return f->_pushback_count != 0 ? f->_held : f->_available; }
// Carriage returns dropped from the bytes of the buffer not yet delivered.
std::uint32_t stream_removed_in_unread(const FILE *f);
void stream_copy_lead_bytes(FILE *f);
// A null lead-byte table (no double-byte code page) gives no lead bytes.
bool stream_is_lead_byte(const FILE *f, int byte);
// The bytes of a wide character on the stream: 1, 2 (a lead byte of the
// stream's ranges and a trail byte other than 0), or 0 with errno 52 for a
// value that is neither.
int stream_wide_length(const FILE *f, unsigned wc);
// The checks of the positioning functions: false with errno 8 when the
// error bit is set, 19 for a device.
inline bool stream_can_position(const FILE *f) {
    if (f->_status & kStatusError) {
        set_errno(kErrStreamError);
        return false;
    }
    if (f->_flags & kFlagDevice) {
        set_errno(kErrSeekDevice);
        return false;
    }
    return true;
}
// Forgets what was read ahead: buffer, pushback, look-ahead, hard end.
void stream_discard_input(FILE *f);

}  // namespace vrx

// The standard streams' pointers (stdio/exported_data.cpp).
VRX_DECLARE_EXPORTED_DATA(::_FILE *, stdin);
VRX_DECLARE_EXPORTED_DATA(::_FILE *, stdout);
VRX_DECLARE_EXPORTED_DATA(::_FILE *, stderr);

#endif
