// Entry points of the printf and scanf engines into the stream layer.
//
// None of these takes the stream's lock: the caller holds it (StreamGuard,
// stdio/stream.h) for the whole formatted call, since the locks are not
// recursive.  Each makes an unoriented stream byte oriented and applies the
// usual checks (error bit, read after write, write after read, access), with
// the same errno values and error bit as fgetc, ungetc and fwrite.
#ifndef VRX_STDIO_STREAM_INTERNAL_H
#define VRX_STDIO_STREAM_INTERNAL_H

#include <cstddef>

#include "stdio/stream.h"

namespace vrx {

// One byte as unsigned, or -1 at end of file or on error.
int stream_getc_unlocked(FILE *f);
// Pushes one byte back (at most two): c, or -1.
int stream_ungetc_unlocked(int c, FILE *f);
// Up to `count` bytes; the number stored (short at end of file or on error).
std::size_t stream_read_unlocked(FILE *f, void *data, std::size_t count);

// One byte: the byte, or -1.
int stream_putc_unlocked(int c, FILE *f);
// `count` bytes: the number accepted (short only on error).
std::size_t stream_write_unlocked(FILE *f, const void *data, std::size_t count);

// The byte functions' check of a stream argument: errno 12 for null.
inline bool stream_argument_ok(FILE *f) {
    if (f != nullptr) return true;
    set_errno(kErrNullStream);
    return false;
}

}  // namespace vrx

#endif
