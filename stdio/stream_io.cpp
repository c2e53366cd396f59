// Moving bytes between a stream and its file: raw reads with the end-of-file
// mark rules, text translation in both directions, filling and writing out
// the buffer, and the unlocked byte and block transfers that every reading
// and writing function (and the printf and scanf engines) is built on.
#include <vrxplat/vrxplat.h>

#include "heap/heap.h"
#include "runtime/sys/sys.h"
#include "stdio/memory_file.h"
#include "stdio/stream_internal.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

constexpr char kCtrlZ = 26;

inline std::uint32_t min_u32(std::uint32_t a, std::uint32_t b) { return a < b ? a : b; }

// The most one system read or write moves; a larger transfer goes in parts.
constexpr std::uint32_t kLargestTransfer = 0x7FFFF000u;

inline std::uint32_t transfer_part(std::size_t left) {
    return left > kLargestTransfer ? kLargestTransfer : static_cast<std::uint32_t>(left);
}

void set_eof(FILE *f) {
    f->_status |= kStatusEof;
    set_errno(kErrEndOfFile);
}

// Moves the handle back by one byte (the end-of-file mark rules).
void step_back(FILE *f) {
    std::uint32_t pos = 0;
    if (_SysSetFilePtr(f->_handle, -1, PLAT_FILE_CURRENT, &pos) == 0) f->_position = pos;
}

}  // namespace

// Reads up to `want` (at least 1) raw bytes into `dst`: the held look-ahead
// byte first, then from the file.  0 at end of file or on error, with the
// status bits and errno set.
std::uint32_t stream_raw_read(FILE *f, char *dst, std::uint32_t want) {
    std::uint32_t n = 0;
    if (f->_lookahead != -1) {
        dst[0] = static_cast<char>(f->_lookahead);
        f->_lookahead = -1;
        n = 1;
        if (want == 1) return 1;
    }
    if (f->_more_flags & kMoreHardEnd) {
        if (n == 0) set_eof(f);
        return n;
    }
    std::uint32_t got = 0;
    std::uint32_t rc = _SysReadFile(f->_handle, dst + n, want - n, &got);
    if (rc != 0) {
        stream_fail_os(f, rc);
        return n;
    }
    f->_position += got;
    if (got == 0) {
        if (n == 0) set_eof(f);
        return n;
    }
    if (f->_text) {
        char *data = dst + n;
        if (f->_flags & kFlagDevice) {
            auto *z = static_cast<char *>(memchr(data, kCtrlZ, got));
            if (z != nullptr) {
                got = static_cast<std::uint32_t>(z - data);
                f->_more_flags |= kMoreHardEnd;
            }
        } else if (!(f->_more_flags & kMoreCtrlZHandled) && data[got - 1] == kCtrlZ) {
            bool keep = false;
            if (got == want - n) {
                // The request was filled: the mark is data unless nothing follows it.
                char next = 0;
                std::uint32_t more = 0;
                if (_SysReadFile(f->_handle, &next, 1, &more) == 0 && more == 1) {
                    step_back(f);
                    keep = true;
                }
            }
            if (!keep) {
                --got;
                step_back(f);
            }
        }
        if (got == 0 && n == 0) {
            set_eof(f);
            return 0;
        }
    }
    return n + got;
}

namespace {

inline void mark(std::uint8_t *marks, std::uint32_t at) {
    if (marks != nullptr) marks[at >> 3] |= static_cast<std::uint8_t>(1u << (at & 7));
}

}  // namespace

// Text input translation of `n` (at least 1) raw bytes into `dst`: a
// carriage return followed by a line feed is dropped, one at the end of the
// chunk is held back as the look-ahead byte.  Returns the bytes stored; the
// dropped carriage returns are counted in *removed and marked in `marks`.
std::uint32_t stream_translate_input(FILE *f, const char *raw, std::uint32_t n, char *dst, std::uint8_t *marks,
                                     std::uint32_t *removed) {
    std::uint32_t out = 0;
    std::uint32_t i = 0;
    while (i < n) {
        const auto *p = static_cast<const char *>(memchr(raw + i, '\r', n - i));
        if (p == nullptr) {
            memcpy(dst + out, raw + i, n - i);
            out += n - i;
            break;
        }
        std::uint32_t j = static_cast<std::uint32_t>(p - raw);
        if (j > i) {
            memcpy(dst + out, raw + i, j - i);
            out += j - i;
        }
        if (j + 1 < n) {
            if (raw[j + 1] == '\n') {
                mark(marks, out);
                ++*removed;
                dst[out++] = '\n';
                i = j + 2;
            } else {
                dst[out++] = '\r';
                i = j + 1;
            }
            continue;
        }
        // The carriage return ends the chunk.
        if (n > 1) {
            f->_lookahead = '\r';
        } else {
            char next = 0;
            if (stream_raw_read(f, &next, 1) == 1) {
                if (next == '\n') {
                    mark(marks, out);
                    ++*removed;
                    dst[out++] = '\n';
                } else {
                    dst[out++] = '\r';
                    f->_lookahead = static_cast<unsigned char>(next);
                }
            } else {
                dst[out++] = '\r';
                f->_status &= static_cast<std::uint8_t>(~kStatusEof);
            }
        }
        break;
    }
    return out;
}

namespace {

// Refills the buffer of a buffered stream; false at end of file or on error.
bool fill_buffer(FILE *f) {
    std::uint32_t want = min_u32(f->_buffer_size, kConversionBufferSize);
    f->_cur = f->_buffer;
    f->_available = 0;
    f->_held = 0;
    if (!f->_text) {
        std::uint32_t n = stream_raw_read(f, f->_buffer, want);
        f->_available = n;
        return n != 0;
    }
    char *raw = conversion_buffer();
    std::uint32_t n = stream_raw_read(f, raw, want);
    if (n == 0) return false;
    // The marks of an earlier fill are stale even where its count was
    // forgotten (a seek or a flush discards the count, not the marks).
    if (f->_cr_marks != nullptr) fill_bytes(f->_cr_marks, 0, (f->_buffer_size + 7) / 8);
    f->_removed_cr = 0;
    if (f->_cr_marks == nullptr && memchr(raw, '\r', n) != nullptr) {
        f->_cr_marks = static_cast<std::uint8_t *>(calloc((f->_buffer_size + 7) / 8, 1));
        if (f->_cr_marks == nullptr) {
            // Without the marks, positions could not be told after this fill.
            stream_fail(f, kErrNoMemory);
            f->_lookahead = -1;
            return false;
        }
    }
    std::uint32_t removed = 0;
    f->_available = stream_translate_input(f, raw, n, f->_buffer, f->_cr_marks, &removed);
    f->_removed_cr = removed;
    return f->_available != 0;
}

// Reads into the caller's memory without the stream buffer: at most `want`
// bytes, text translated.  0 at end of file or on error.
std::uint32_t read_direct(FILE *f, char *dst, std::uint32_t want) {
    if (!f->_text) return stream_raw_read(f, dst, want);
    char *raw = conversion_buffer();
    for (;;) {
        std::uint32_t n = stream_raw_read(f, raw, min_u32(want, kConversionBufferSize));
        if (n == 0) return 0;
        std::uint32_t removed = 0;
        std::uint32_t out = stream_translate_input(f, raw, n, dst, nullptr, &removed);
        if (out != 0) return out;
    }
}

bool check_read(FILE *f) {
    if (f->_status & kStatusError) {
        set_errno(kErrStreamError);
        return false;
    }
    if (f->_last_op == kOpWrite) {
        stream_fail(f, kErrReadAfterWrite);
        return false;
    }
    if (!(f->_access & (kAccessRead | kAccessUpdate))) {
        stream_fail(f, kErrNotReadable);
        return false;
    }
    if (f->_orientation == 0) f->_orientation = -1;
    return true;
}

}  // namespace

bool stream_check_write(FILE *f) {
    if (f->_status & kStatusError) {
        set_errno(kErrStreamError);
        return false;
    }
    if (!(f->_access & (kAccessWrite | kAccessAppend | kAccessUpdate))) {
        stream_fail(f, kErrNotWritable);
        return false;
    }
    if (f->_last_op == kOpRead) {
        if (!(f->_status & kStatusEof)) {
            stream_fail(f, kErrWriteAfterRead);
            return false;
        }
        stream_discard_input(f);
    }
    if (f->_orientation == 0) f->_orientation = -1;
    return true;
}

namespace {

// Takes a pushed-back byte; the buffer's count comes back with the last one.
inline int take_pushback(FILE *f) {
    int c = f->_pushback[--f->_pushback_count];
    if (f->_pushback_count == 0) f->_available = f->_held;
    return c;
}

// The buffer of a stream that has not been writing, ready for writing.
inline void start_writing(FILE *f) {
    if (f->_last_op == kOpWrite) return;
    f->_cur = f->_buffer;
    f->_held = 0;
    f->_available = f->_buffering == kBufferFull ? f->_buffer_size : 0;
    f->_last_op = kOpWrite;
}

}  // namespace

// Writes `n` bytes to the file with text translation, moving to the end
// first for an append stream.  Returns the caller's bytes written; a short
// or failed write sets the error bit.
std::uint32_t stream_physical_write(FILE *f, const char *data, std::uint32_t n) {
    std::uint32_t pos = 0;
    if ((f->_access & kAccessAppend) && !(f->_flags & kFlagDevice)) {
        std::uint32_t rc = _SysSetFilePtr(f->_handle, 0, PLAT_FILE_END, &pos);
        if (rc != 0) {
            stream_fail_os(f, rc);
            return 0;
        }
        f->_position = pos;
    }
    if (!f->_text) {
        std::uint32_t written = 0;
        std::uint32_t rc = _SysWriteFile(f->_handle, data, n, &written);
        f->_position += written;
        if (rc != 0) stream_fail_os(f, rc);
        return rc != 0 ? written : n;
    }
    char *area = conversion_buffer();
    std::uint32_t done = 0;  // caller bytes handed to the system
    while (done < n) {
        // Assemble one area: runs up to each line feed, the line feed as CR LF.
        std::uint32_t fill = 0;
        std::uint32_t taken = 0;
        while (done + taken < n && fill + 2 <= kConversionBufferSize) {
            const char *run = data + done + taken;
            std::uint32_t left = n - done - taken;
            std::uint32_t room = kConversionBufferSize - fill - 1;  // keep one for a CR LF pair's second byte
            std::uint32_t span = min_u32(left, room);
            const auto *lf = static_cast<const char *>(memchr(run, '\n', span));
            std::uint32_t len = lf != nullptr ? static_cast<std::uint32_t>(lf - run) : span;
            memcpy(area + fill, run, len);
            fill += len;
            taken += len;
            if (lf != nullptr) {
                area[fill++] = '\r';
                area[fill++] = '\n';
                ++taken;
            }
        }
        std::uint32_t written = 0;
        std::uint32_t rc = _SysWriteFile(f->_handle, area, fill, &written);
        f->_position += written;
        if (rc != 0 || written != fill) {
            // Count the caller's bytes whose translation reached the file.
            std::uint32_t out = 0;
            std::uint32_t whole = 0;
            for (std::uint32_t k = 0; k < taken; ++k) {
                out += data[done + k] == '\n' ? 2 : 1;
                if (out > written) break;
                ++whole;
            }
            stream_fail_os(f, rc != 0 ? rc : static_cast<std::uint32_t>(PLAT_ERROR_DISK_FULL));
            return done + whole;
        }
        done += taken;
    }
    return n;
}

// Writes out a write buffer; false (error bit set) on a short write.  The
// buffer is empty afterwards either way: what the system refused cannot be
// written later.
bool stream_write_buffer(FILE *f) {
    std::uint32_t count = f->_held;
    bool ok = count == 0 || stream_physical_write(f, f->_buffer, count) == count;
    f->_cur = f->_buffer;
    f->_held = 0;
    f->_available = f->_buffering == kBufferFull ? f->_buffer_size : 0;
    return ok;
}

int stream_getc_slow(FILE *f) {
    if (!check_read(f)) return kEof;
    if (f->_pushback_count != 0) {
        f->_last_op = kOpRead;
        return take_pushback(f);
    }
    if (f->_kind == kKindMemory) {
        char c = 0;
        if (memory_stream_read(f, &c, 1) == 0) return kEof;
        f->_last_op = kOpRead;
        return static_cast<unsigned char>(c);
    }
    if (f->_buffer == nullptr) {
        char c = 0;
        if (read_direct(f, &c, 1) == 0) return kEof;
        f->_last_op = kOpRead;
        return static_cast<unsigned char>(c);
    }
    if (f->_last_op != kOpRead) {
        f->_cur = f->_buffer;
        f->_available = 0;
    }
    if (f->_available == 0 && !fill_buffer(f)) return kEof;
    f->_last_op = kOpRead;
    --f->_available;
    return static_cast<unsigned char>(*f->_cur++);
}

int stream_ungetc_unlocked(int c, FILE *f) {
    if (c == kEof) {
        set_errno(kErrPushbackEof);
        return kEof;
    }
    if (f->_status & kStatusError) {
        set_errno(kErrStreamError);
        return kEof;
    }
    if (f->_last_op == kOpWrite) {
        stream_fail(f, kErrPushbackAfterWrite);
        return kEof;
    }
    if (!(f->_access & (kAccessRead | kAccessUpdate))) {
        stream_fail(f, kErrNotReadable);
        return kEof;
    }
    if (f->_pushback_count >= 2) {
        set_errno(kErrPushbackFull);
        return kEof;
    }
    if (f->_orientation == 0) f->_orientation = -1;
    if (f->_pushback_count == 0) {
        // A stream that was not reading has nothing buffered to come back to.
        f->_held = f->_last_op == kOpRead ? f->_available : 0;
        if (f->_last_op != kOpRead) f->_cur = f->_buffer;
    }
    f->_pushback[f->_pushback_count++] = static_cast<std::uint8_t>(c);
    f->_available = 0;
    f->_last_op = kOpRead;
    f->_status &= static_cast<std::uint8_t>(~kStatusEof);
    return c & 0xFF;
}

std::size_t stream_read_unlocked(FILE *f, void *data, std::size_t count) {
    if (count == 0) return 0;
    if (!check_read(f)) return 0;
    auto *dst = static_cast<char *>(data);
    std::size_t done = 0;
    while (f->_pushback_count != 0 && done < count) dst[done++] = static_cast<char>(take_pushback(f));
    if (f->_kind == kKindMemory) {
        f->_last_op = kOpRead;
        if (done < count) done += memory_stream_read(f, dst + done, static_cast<std::uint32_t>(count - done));
        return done;
    }
    if (f->_last_op != kOpRead && done == 0 && f->_buffer != nullptr) {
        f->_cur = f->_buffer;
        f->_available = 0;
    }
    f->_last_op = kOpRead;
    while (done < count) {
        std::size_t left = count - done;
        if (f->_buffer != nullptr && f->_available != 0) {
            std::uint32_t take = f->_available < left ? f->_available : static_cast<std::uint32_t>(left);
            memcpy(dst + done, f->_cur, take);
            f->_cur += take;
            f->_available -= take;
            done += take;
            continue;
        }
        std::uint32_t chunk = left < kConversionBufferSize ? static_cast<std::uint32_t>(left) : kConversionBufferSize;
        if (f->_buffer == nullptr || left >= f->_buffer_size) {
            // Straight into the caller's memory: nothing stays buffered.
            if (f->_buffer != nullptr) {
                f->_cur = f->_buffer;
                f->_available = 0;
                f->_removed_cr = 0;
            }
            std::uint32_t got =
                f->_text ? read_direct(f, dst + done, chunk) : stream_raw_read(f, dst + done, transfer_part(left));
            if (got == 0) break;
            done += got;
            continue;
        }
        if (!fill_buffer(f)) break;
    }
    return done;
}

int stream_putc_slow(int c, FILE *f) {
    if (!stream_check_write(f)) return kEof;
    char ch = static_cast<char>(c);
    if (f->_kind == kKindMemory) {
        f->_last_op = kOpWrite;
        f->_available = 0;
        return memory_stream_write(f, &ch, 1) == 1 ? (c & 0xFF) : kEof;
    }
    if (f->_buffer == nullptr) {
        f->_last_op = kOpWrite;
        f->_available = 0;
        return stream_physical_write(f, &ch, 1) == 1 ? (c & 0xFF) : kEof;
    }
    start_writing(f);
    if (f->_held >= f->_buffer_size && !stream_write_buffer(f)) return kEof;
    *f->_cur++ = ch;
    ++f->_held;
    if (f->_buffering == kBufferFull) {
        f->_available = f->_buffer_size - f->_held;
    } else if (ch == '\n' && !stream_write_buffer(f)) {
        return kEof;
    }
    return c & 0xFF;
}

std::size_t stream_write_unlocked(FILE *f, const void *data, std::size_t count) {
    if (count == 0) return 0;
    if (!stream_check_write(f)) return 0;
    const auto *src = static_cast<const char *>(data);
    if (f->_kind == kKindMemory) {
        f->_last_op = kOpWrite;
        f->_available = 0;
        return memory_stream_write(f, src, static_cast<std::uint32_t>(count));
    }
    if (f->_buffer == nullptr) {
        f->_last_op = kOpWrite;
        f->_available = 0;
        std::size_t done = 0;
        while (done < count) {
            std::uint32_t part = transfer_part(count - done);
            std::uint32_t w = stream_physical_write(f, src + done, part);
            done += w;
            if (w != part) break;
        }
        return done;
    }
    start_writing(f);
    std::size_t done = 0;
    // On a line-buffered stream everything up to the last line feed goes out now.
    std::size_t line_end = 0;
    if (f->_buffering == kBufferLine) {
        for (std::size_t k = count; k > 0; --k)
            if (src[k - 1] == '\n') {
                line_end = k;
                break;
            }
    }
    while (done < count) {
        std::size_t left = count - done;
        if (f->_held == 0 && left >= f->_buffer_size) {
            // A block of at least a buffer goes to the file without a copy.
            std::uint32_t part = transfer_part(left);
            if (f->_buffering == kBufferFull) part -= part % f->_buffer_size;
            std::uint32_t w = stream_physical_write(f, src + done, part);
            done += w;
            if (w != part) return done;
            continue;
        }
        std::uint32_t room = f->_buffer_size - f->_held;
        if (room == 0) {
            if (!stream_write_buffer(f)) return done;
            continue;
        }
        std::uint32_t take = left < room ? static_cast<std::uint32_t>(left) : room;
        memcpy(f->_cur, src + done, take);
        f->_cur += take;
        f->_held += take;
        done += take;
        if (f->_held == f->_buffer_size && done < count && !stream_write_buffer(f)) return done;
        if (line_end != 0 && done >= line_end && done - take < line_end) {
            // The last line feed is in this piece: write up to it, keep the rest.
            std::uint32_t keep = static_cast<std::uint32_t>(done - line_end);
            std::uint32_t out = f->_held - keep;
            std::uint32_t w = stream_physical_write(f, f->_buffer, out);
            if (w != out) {
                f->_cur = f->_buffer;
                f->_held = 0;
                std::size_t lost = keep + (out - w);
                return lost > done ? 0 : done - lost;
            }
            memmove(f->_buffer, f->_buffer + out, keep);
            f->_cur = f->_buffer + keep;
            f->_held = keep;
        }
    }
    f->_available = f->_buffering == kBufferFull ? f->_buffer_size - f->_held : 0;
    return done;
}

}  // namespace vrx
