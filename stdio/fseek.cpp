// fseek, fsetpos and rewind: moving a stream.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"
#include "stdio/memory_file.h"
#include "stdio/stdio_functions.h"
#include "stdio/stream_internal.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

// Moves a stream under its lock, splitting on its kind: a memory stream goes to its memory_stream
// function, any other has its file handle moved by _SysSetFilePtr. For a file, buffered output is
// flushed first, because it belongs to the old place. Once the move succeeds, after_move drops the
// old input and the end-of-file mark; a failed move returns before that.
constexpr std::uint32_t kZeroPage = 4096;

void after_move(FILE *f) {
    f->_status &= static_cast<std::uint8_t>(~kStatusEof);
    stream_discard_input(f);
    f->_last_op = kOpSeek;
}

// Records the position the system reports, and only on success, so a failed move leaves _position
// as it was.
bool move_to(FILE *f, std::int32_t offset, std::uint32_t origin) {
    std::uint32_t pos = 0;
    std::uint32_t rc = _SysSetFilePtr(f->_handle, offset, origin, &pos);
    if (rc != 0) {
        stream_fail_os(f, rc);
        return false;
    }
    f->_position = pos;
    return true;
}

// Extends the file from its end (where the handle is) by `count` zero bytes.
bool extend_with_zeros(FILE *f, std::uint32_t count) {
    static const char zeros[kZeroPage] = {};
    while (count != 0) {
        std::uint32_t part = count < kZeroPage ? count : kZeroPage;
        std::uint32_t written = 0;
        std::uint32_t rc = _SysWriteFile(f->_handle, zeros, part, &written);
        if (rc != 0 || written != part) {
            std::uint32_t pos = 0;
            // _position counts only parts written whole, so the handle is moved back over a
            // partial one. A count of 5000 is written as 4096 and 904; if the second stops at 100
            // bytes, the handle goes back by 100.
            if (written != 0) _SysSetFilePtr(f->_handle, -static_cast<std::int32_t>(written), PLAT_FILE_CURRENT, &pos);
            stream_fail_os(f, rc != 0 ? rc : static_cast<std::uint32_t>(kErrEndOfFile));
            return false;
        }
        f->_position += written;
        count -= part;
    }
    return true;
}

int seek_file(FILE *f, long offset, int origin) {
    if (origin == PLAT_FILE_CURRENT && offset == 0) return 0;
    std::uint32_t here = f->_position;
    // The handle's own place is the base for a relative move. If the query fails, the recorded
    // position is assigned again, as the call may have changed the variable.
    if (_SysSetFilePtr(f->_handle, 0, PLAT_FILE_CURRENT, &here) != 0) here = f->_position;
    std::uint32_t size = 0;
    // Going to the end gives the size and also leaves the handle where extend_with_zeros has to
    // start.
    if (!move_to(f, 0, PLAT_FILE_END)) return -1;
    size = f->_position;
    // A text stream can go no further than its size and is not extended. For an end-relative move
    // the handle already stands in the right place.
    if (f->_text) {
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
    // Computed in 64 bits so the sum cannot wrap before the range check. With size 100 and here
    // 40, an offset of 70 from the current place gives 110: the handle stays at 100 and ten zeros
    // are written.
    long long base = origin == PLAT_FILE_BEGIN ? 0 : origin == PLAT_FILE_CURRENT ? here : size;
    long long target = base + offset;
    if (target < 0 || target > 0x7FFFFFFFll) {
        // Finding the size moved the handle to the end, so a refused target has to put it back.
        move_to(f, static_cast<std::int32_t>(here), PLAT_FILE_BEGIN);
        stream_fail(f, kErrBadSeek);
        return -1;
    }
    if (target <= size) return move_to(f, static_cast<std::int32_t>(target), PLAT_FILE_BEGIN) ? 0 : -1;
    if (!(f->_access & (kAccessWrite | kAccessAppend | kAccessUpdate))) return 0;  // stays at the end
    return extend_with_zeros(f, static_cast<std::uint32_t>(target - size)) ? 0 : -1;
}

}  // namespace

int fseek(FILE *f, long offset, int origin) {
    if (!stream_argument_ok(f)) return -1;
    if (origin < 0 || origin > 2 || (origin == PLAT_FILE_BEGIN && offset < 0)) {
        set_errno(kErrBadSeek);
        return -1;
    }
    LockGuard guard(stream_lock(f), FatalSite::kFseekRelease);
    if (!guard.held()) return -1;
    // Pushed-back characters count as not yet read: with two of them, a relative move of 10
    // becomes 8. The text check below sees this corrected offset.
    if (origin == PLAT_FILE_CURRENT) offset -= static_cast<long>(f->_pushback_count);
    if (!stream_can_position(f)) return -1;
    if (f->_text && offset != 0 && origin != PLAT_FILE_BEGIN) {
        set_errno(kErrBadSeek);
        return -1;
    }
    if (stream_flush(f) != 0) return -1;
    if (f->_kind == kKindMemory) {
        if (memory_stream_seek(f, offset, origin) != 0) return -1;
        after_move(f);
        // Replaces the kOpSeek that after_move has just set, so it must come after that call.
        f->_last_op = kOpFlush;
        return 0;
    }
    if (seek_file(f, offset, origin) != 0) return -1;
    after_move(f);
    return 0;
}

int fsetpos(FILE *f, const StreamPosition *pos) {
    if (!stream_argument_ok(f)) return -1;
    LockGuard guard(stream_lock(f), FatalSite::kFsetposRelease);
    if (!guard.held()) return -1;
    if (!stream_can_position(f)) return -1;
    if (f->_kind == kKindMemory) {
        // The record holds a block of the file and the offset in it.
        if (memory_stream_setpos(f, pos) != 0) return -1;
        after_move(f);
        f->_last_op = kOpFlush;
        return 0;
    }
    // Tested after the memory branch, where the same field holds a block address. For a file,
    // values from 0x80000000 up read as negative and are refused.
    if (static_cast<std::int32_t>(pos->_position) < 0) {
        stream_fail(f, kErrPositionRange);
        return -1;
    }
    if (stream_flush(f) != 0) return -1;
    std::uint32_t at = 0;
    std::uint32_t rc = _SysSetFilePtr(f->_handle, static_cast<std::int32_t>(pos->_position), PLAT_FILE_BEGIN, &at);
    if (rc != 0) {
        stream_fail_os(f, rc);
        return -1;
    }
    f->_position = at;
    after_move(f);
    return 0;
}

void rewind(FILE *f) {
    if (!stream_argument_ok(f)) return;
    LockGuard guard(stream_lock(f), FatalSite::kRewindRelease);
    if (!guard.held()) return;
    if (f->_flags & kFlagDevice) {
        set_errno(kErrSeekDevice);
        return;
    }
    f->_status &= static_cast<std::uint8_t>(~kStatusError);
    if (f->_buffer != nullptr && stream_flush(f) != 0) {
        // The buffer is emptied anyway.
        f->_status &= static_cast<std::uint8_t>(~kStatusError);
    }
    stream_discard_input(f);
    if (f->_kind == kKindMemory) {
        if (memory_stream_rewind(f) != 0) return;
        f->_status = 0;
        after_move(f);
        return;
    }
    std::uint32_t at = 0;
    std::uint32_t rc = _SysSetFilePtr(f->_handle, 0, PLAT_FILE_BEGIN, &at);
    if (rc != 0) {
        stream_fail_os(f, rc);
        return;
    }
    f->_position = at;
    // Clears the whole status, where after_move alone would clear only end-of-file.
    f->_status = 0;
    after_move(f);
}

}  // namespace vrx
