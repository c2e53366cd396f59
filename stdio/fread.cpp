// fread and fwrite: blocks of elements.
#include "stdio/stdio_functions.h"
#include "stdio/stream_internal.h"

namespace vrx {

namespace {

// size × count in bytes; false (errno 36) when the product does not fit in
// 32 bits: no object of that size can exist, so the call is refused.
bool block_bytes(std::size_t size, std::size_t count, std::size_t *bytes) {
    if (__builtin_mul_overflow(size, count, bytes)) {
        set_errno(36);
        return false;
    }
    return true;
}

}  // namespace

std::size_t fread(void *data, std::size_t size, std::size_t count, FILE *f) {
    if (!stream_argument_ok(f)) return 0;
    std::size_t bytes = 0;
    if (size == 0 || count == 0 || !block_bytes(size, count, &bytes)) return 0;
    LockGuard guard(stream_lock(f), FatalSite::kFreadRelease);
    if (!guard.held()) return 0;
    return stream_read_unlocked(f, data, bytes) / size;
}

std::size_t fwrite(const void *data, std::size_t size, std::size_t count, FILE *f) {
    if (!stream_argument_ok(f)) return 0;
    std::size_t bytes = 0;
    if (size == 0 || count == 0 || !block_bytes(size, count, &bytes)) return 0;
    LockGuard guard(stream_lock(f), FatalSite::kFwriteRelease);
    if (!guard.held()) return 0;
    return stream_write_unlocked(f, data, bytes) / size;
}

}  // namespace vrx
