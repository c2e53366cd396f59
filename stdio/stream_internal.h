// The stream as a sink and a source for the printf and scanf engines (and
// any other library code that moves bytes while it holds a stream's lock).
//
// None of these takes the stream's lock, since the locks are not recursive:
// the caller takes it once for its whole call, with the guard every stream
// function uses,
//
//     if (!stream_argument_ok(f)) return -1;
//     LockGuard guard(stream_lock(f), FatalSite::kFprintfRelease);  // its own site
//     if (!guard.held()) return -1;
//     ... stream_putc_unlocked / stream_write_unlocked ...
//
// Each entry makes an unoriented stream byte oriented and applies the checks
// of the byte functions (error bit: errno 8; reading after writing 28, not
// readable 30; writing after reading 41, not writable 40), setting the same
// errno values and the error bit as fgetc, ungetc and fwrite do.  Text-mode
// translation and buffering (full, line, none) are applied as for fputc and
// fgetc, so a line-buffered stream writes out at each line feed.
#ifndef VRX_STDIO_STREAM_INTERNAL_H
#define VRX_STDIO_STREAM_INTERNAL_H

#include <cstddef>

#include "stdio/stream.h"

namespace vrx {

// The byte transfers' paths for everything but a byte that fits the buffer.
int stream_putc_slow(int c, FILE *f);
int stream_getc_slow(FILE *f);

// Sink.
// One byte: the byte as unsigned, or -1 (error bit set, errno set).
inline int stream_putc_unlocked(int c, FILE *f) {
    if (__builtin_expect(f->_last_op == kOpWrite && f->_available != 0, 1)) {
        --f->_available;
        ++f->_held;
        *f->_cur++ = static_cast<char>(c);
        return c & 0xFF;
    }
    return stream_putc_slow(c, f);
}
// `count` bytes: the number accepted, short only on error.
std::size_t stream_write_unlocked(FILE *f, const void *data, std::size_t count);

// Source.
// One byte as unsigned, or -1 at end of file (stream_at_end) or on error
// (stream_failed).
inline int stream_getc_unlocked(FILE *f) {
    if (__builtin_expect(f->_last_op == kOpRead && f->_available != 0, 1)) {
        --f->_available;
        return static_cast<unsigned char>(*f->_cur++);
    }
    return stream_getc_slow(f);
}
// Pushes one byte back, at most two in a row: c, or -1 (errno 31 when both
// places are taken).  The byte pushed last is read first.
int stream_ungetc_unlocked(int c, FILE *f);
// Up to `count` bytes; the number stored, short at end of file or on error.
std::size_t stream_read_unlocked(FILE *f, void *data, std::size_t count);

// The indicators, read under the caller's lock.
inline bool stream_at_end(const FILE *f) { return (f->_status & kStatusEof) != 0; }
inline bool stream_failed(const FILE *f) { return (f->_status & kStatusError) != 0; }

// The check of a stream argument that every stream function makes first:
// false, with errno 12, for a null stream.
inline bool stream_argument_ok(FILE *f) {
    if (f != nullptr) return true;
    set_errno(kErrNullStream);
    return false;
}

}  // namespace vrx

#endif
