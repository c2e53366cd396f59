// fseek, fsetpos and rewind: moving a stream.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"
#include "stdio/stream_internal.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

constexpr std::uint32_t kZeroPage = 4096;

void after_move(FILE *f) {
    f->status &= static_cast<std::uint8_t>(~kStatusEof);
    stream_discard_input(f);
    f->last_op = kOpSeek;
}

bool move_to(FILE *f, std::int32_t offset, std::uint32_t origin) {
    std::uint32_t pos = 0;
    std::uint32_t rc = _SysSetFilePtr(f->handle, offset, origin, &pos);
    if (rc != 0) {
        stream_fail_os(f, rc);
        return false;
    }
    f->position = pos;
    return true;
}

// Extends the file from its end (where the handle is) by `count` zero bytes.
bool extend_with_zeros(FILE *f, std::uint32_t count) {
    static const char zeros[kZeroPage] = {};
    while (count != 0) {
        std::uint32_t part = count < kZeroPage ? count : kZeroPage;
        std::uint32_t written = 0;
        std::uint32_t rc = _SysWriteFile(f->handle, zeros, part, &written);
        if (rc != 0 || written != part) {
            std::uint32_t pos = 0;
            if (written != 0) _SysSetFilePtr(f->handle, -static_cast<std::int32_t>(written), PLAT_FILE_CURRENT, &pos);
            stream_fail_os(f, rc != 0 ? rc : static_cast<std::uint32_t>(kErrEndOfFile));
            return false;
        }
        f->position += written;
        count -= part;
    }
    return true;
}

int seek_file(FILE *f, long offset, int origin) {
    if (origin == PLAT_FILE_CURRENT && offset == 0) return 0;
    std::uint32_t here = f->position;
    if (_SysSetFilePtr(f->handle, 0, PLAT_FILE_CURRENT, &here) != 0) here = f->position;
    std::uint32_t size = 0;
    if (!move_to(f, 0, PLAT_FILE_END)) return -1;
    size = f->position;
    if (f->text) {
        if (origin == PLAT_FILE_BEGIN) {
            if (static_cast<unsigned long>(offset) > size) {
                stream_fail(f, kErrBadSeek);
                return -1;
            }
            if (static_cast<unsigned long>(offset) < size && !move_to(f, static_cast<std::int32_t>(offset), PLAT_FILE_BEGIN))
                return -1;
        }
        return 0;
    }
    long long base = origin == PLAT_FILE_BEGIN ? 0 : origin == PLAT_FILE_CURRENT ? here : size;
    long long target = base + offset;
    if (target < 0 || target > 0x7FFFFFFFll) {
        move_to(f, static_cast<std::int32_t>(here), PLAT_FILE_BEGIN);
        stream_fail(f, kErrBadSeek);
        return -1;
    }
    if (target <= size) return move_to(f, static_cast<std::int32_t>(target), PLAT_FILE_BEGIN) ? 0 : -1;
    if (!(f->access & (kAccessWrite | kAccessAppend | kAccessUpdate))) return 0;  // stays at the end
    return extend_with_zeros(f, static_cast<std::uint32_t>(target - size)) ? 0 : -1;
}

}  // namespace

int fseek(FILE *f, long offset, int origin) {
    if (!stream_argument_ok(f)) return -1;
    if (origin < 0 || origin > 2 || (origin == PLAT_FILE_BEGIN && offset < 0)) {
        set_errno(kErrBadSeek);
        return -1;
    }
    StreamGuard guard(f, "fseek", 86);
    if (!guard.ok()) return -1;
    if (origin == PLAT_FILE_CURRENT) offset -= static_cast<long>(f->pushback_count);
    if (f->status & kStatusError) {
        set_errno(kErrStreamError);
        return -1;
    }
    if (f->flags & kFlagDevice) {
        set_errno(kErrSeekDevice);
        return -1;
    }
    if (f->text && offset != 0 && origin != PLAT_FILE_BEGIN) {
        set_errno(kErrBadSeek);
        return -1;
    }
    if (f->kind == kKindMemory) {
        set_errno(kErrMemoryStream);
        return -1;
    }
    if (stream_flush(f) != 0) return -1;
    if (seek_file(f, offset, origin) != 0) return -1;
    after_move(f);
    return 0;
}

int fsetpos(FILE *f, const StreamPosition *pos) {
    if (!stream_argument_ok(f)) return -1;
    StreamGuard guard(f, "fsetpos", 116);
    if (!guard.ok()) return -1;
    if (f->status & kStatusError) {
        set_errno(kErrStreamError);
        return -1;
    }
    if (f->flags & kFlagDevice) {
        set_errno(kErrSeekDevice);
        return -1;
    }
    if (static_cast<std::int32_t>(pos->position) < 0) {
        stream_fail(f, kErrPositionRange);
        return -1;
    }
    if (stream_flush(f) != 0) return -1;
    std::uint32_t at = 0;
    std::uint32_t rc = _SysSetFilePtr(f->handle, static_cast<std::int32_t>(pos->position), PLAT_FILE_BEGIN, &at);
    if (rc != 0) {
        stream_fail_os(f, rc);
        return -1;
    }
    f->position = at;
    after_move(f);
    return 0;
}

void rewind(FILE *f) {
    if (!stream_argument_ok(f)) return;
    StreamGuard guard(f, "rewind", 141);
    if (!guard.ok()) return;
    if (f->flags & kFlagDevice) {
        set_errno(kErrSeekDevice);
        return;
    }
    f->status &= static_cast<std::uint8_t>(~kStatusError);
    if (f->buffer != nullptr && stream_flush(f) != 0) {
        // The buffer is emptied anyway.
        f->status &= static_cast<std::uint8_t>(~kStatusError);
    }
    stream_discard_input(f);
    std::uint32_t at = 0;
    std::uint32_t rc = _SysSetFilePtr(f->handle, 0, PLAT_FILE_BEGIN, &at);
    if (rc != 0) {
        stream_fail_os(f, rc);
        return;
    }
    f->position = at;
    f->status = 0;
    after_move(f);
}

}  // namespace vrx
