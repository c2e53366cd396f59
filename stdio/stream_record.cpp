// Creating, filling and releasing stream records; the per-thread conversion
// area.
#include <vrxplat/vrxplat.h>

#include "heap/heap.h"
#include "runtime/sys/sys.h"
#include "stdio/memory_file.h"
#include "stdio/stream.h"
#include "string/string_functions.h"

namespace vrx {

// Builds stream records, links them into the process-wide list and takes them apart, and lends
// each thread a conversion area obtained on first use. stream_create allocates a zeroed record,
// lets stream_fill set its fields, creates its lock and links it last. The opener then stores the
// handle, queries the device and allocates the buffer, as tmpfile does. stream_release drops the
// buffer first and, unless the record is kept or standard, the lock, names and list place too. The
// list is walked and changed here without taking a lock; tmpfile holds stream_list_lock around its
// call.
char *conversion_buffer() {
    ThreadData *td = _CrtGetLocalData();
    if (td->stream_scratch == nullptr) {
        void *area = nullptr;
        if (_SysAllocMem(&area, kConversionBufferSize, kSysMemRead | kSysMemWrite | kSysMemCommit, 0) != 0)
            internal_error(FatalSite::kConversionBuffer);
        td->stream_scratch = area;
    }
    return static_cast<char *>(td->stream_scratch);
}

// Compares addresses only and never reads through f, so a pointer to a record already freed can be
// asked about.
bool stream_in_list(FILE *f) {
    for (FILE *s = stream_list_head(); s != nullptr; s = s->_next)
        if (s == f) return true;
    return false;
}

namespace {

void copy_lead_bytes(FILE *f) {
    const std::uint8_t *table = runtime_globals.lead_bytes;
    for (int i = 0; i < 16; ++i) f->_lead_bytes[i] = table != nullptr ? table[i] : 0;
}

}  // namespace

void stream_copy_lead_bytes(FILE *f) { copy_lead_bytes(f); }

void stream_fill(FILE *f, const OpenOptions &options, DdOptions *dd) {
    // Of the old flags only the standard-stream mark survives a refill; stream_release needs it to
    // know that the record must not be freed.
    std::uint8_t flags = f->_flags & kFlagStandard;
    if (dd->flags & 1) flags |= kFlagWriteThrough;
    if (options.defaults & 1) flags |= kFlagVariableRecords;
    std::uint8_t more = 0;
    if ((options.defaults & 2) && (dd->flags & 8)) more |= kMoreNoRecordLength;
    if ((options.defaults & 4) && (dd->flags & 16)) more |= kMoreNoBlockSize;
    if (options.defaults & 8) more |= kMoreNoRecordFormat;
    f->_flags = flags;
    f->_more_flags = more;
    f->_dd_name = dd->name;
    f->_file_name = dd->file_name;
    // The names now belong to the record. Clearing them here keeps a caller that frees its dd
    // after a failure from freeing them twice.
    dd->name = nullptr;
    dd->file_name = nullptr;
    f->_text = options.text;
    f->_kind = options.kind;
    f->_lookahead = -1;
    f->_access = options.access;
    f->_last_op = kOpNone;
    f->_orientation = 0;
    f->_status = 0;
    f->_reserved1[0] = f->_reserved1[1] = f->_reserved1[2] = 0;
    f->_pushback_count = 0;
    f->_available = 0;
    f->_held = 0;
    f->_position = 0;
    f->_removed_cr = 0;
    f->_reserved8 = 0;
    f->_reserved9 = 3;
    // Either the options or the dd can make this a memory stream. It gets no buffer, and the kind
    // stored above is overridden.
    if (options.kind == kKindMemory || (dd->flags & 4)) {
        f->_kind = kKindMemory;
        f->_buffering = kBufferNone;
        f->_buffer_size = 0;
    } else {
        f->_buffering = kBufferFull;
        // The block size comes from the options unless defaults has bit 4, then from the dd unless
        // its flags have bit 16. If both bits are set, or the chosen size is 0, the default size
        // is used.
        if (!(options.defaults & 4))
            f->_buffer_size = options.block_size;
        else if (!(dd->flags & 16))
            f->_buffer_size = dd->block_size;
        else
            f->_buffer_size = kDefaultBufferSize;
        if (f->_buffer_size == 0) f->_buffer_size = kDefaultBufferSize;
    }
    copy_lead_bytes(f);
}

FILE *stream_create(const OpenOptions &options, DdOptions *dd) {
    auto *f = static_cast<FILE *>(calloc(1, sizeof(FILE)));
    // stream_fill has not run yet, so dd still owns the names and the caller frees them.
    if (f == nullptr) {
        set_errno(kErrNoMemory);
        return nullptr;
    }
    f->_handle = 0xFFFFFFFFu;
    stream_fill(f, options, dd);
    // The names have already moved into the record, so they are freed with it here. The record is
    // not in the list yet and needs no unlinking.
    if (_SemCreate(stream_lock(f), 1) != kSemOk) {  // errno 60 and _doserrno are set
        free(f->_dd_name);
        free(f->_file_name);
        free(f);
        return nullptr;
    }
    FILE *head = stream_list_head();
    f->_next = head;
    f->_previous = nullptr;
    if (head != nullptr) head->_previous = f;
    runtime_globals.stream_list = f;
    return f;
}

void stream_release(FILE *f, bool keep_record) {
    // A buffer marked as the user's is only forgotten, not freed.
    if (f->_buffer != nullptr && !(f->_flags & kFlagUserBuffer)) free(f->_buffer);
    f->_buffer = nullptr;
    f->_cur = nullptr;
    free(f->_cr_marks);
    f->_cr_marks = nullptr;
    f->_available = 0;
    f->_held = 0;
    // The lock, the names and the place in the list stay as they are, so the record can be filled
    // again.
    if (keep_record) return;
    if (f->_flags & kFlagStandard) {
        // The record stays reachable through stdin, stdout or stderr: later
        // calls on it go unbuffered to the closed handle and fail.  Its lock
        // lives until termination.
        f->_buffering = kBufferNone;
        f->_buffer_size = 0;
        return;
    }
    _SemClose(stream_lock(f));
    free(f->_dd_name);
    free(f->_file_name);
    f->_dd_name = nullptr;
    f->_file_name = nullptr;
    // A record with no predecessor that is not the head either was never linked, and the head is
    // left alone.
    if (f->_previous != nullptr)
        f->_previous->_next = f->_next;
    else if (stream_list_head() == f)
        runtime_globals.stream_list = f->_next;
    if (f->_next != nullptr) f->_next->_previous = f->_previous;
    free(f);
}

bool stream_allocate_buffer(FILE *f) {
    // The buffer allocated below is the library's own; with the mark left set, stream_release
    // would not free it.
    f->_flags &= static_cast<std::uint8_t>(~kFlagUserBuffer);
    // Having no buffer counts as success here; false means only that malloc failed.
    if (f->_buffering == kBufferNone || f->_buffer_size == 0) {
        f->_buffer = nullptr;
        f->_cur = nullptr;
        return true;
    }
    f->_buffer = static_cast<char *>(malloc(f->_buffer_size));
    f->_cur = f->_buffer;
    if (f->_buffer == nullptr) {
        set_errno(kErrNoMemory);
        return false;
    }
    return true;
}

void stream_query_device(FILE *f) {
    std::uint32_t type = 0;
    f->_flags &= static_cast<std::uint8_t>(~kFlagDevice);
    // When the query fails the stream counts as a plain file and its buffering stays as it was.
    if (_SysQueryHType(f->_handle, &type) != 0) return;
    if ((type & 0xFF) != PLAT_HANDTYPE_FILE) f->_flags |= kFlagDevice;
    // Only full buffering is turned into line buffering; an unbuffered stream stays unbuffered.
    if ((type & 0xFF) == PLAT_HANDTYPE_DEVICE && f->_buffering == kBufferFull) f->_buffering = kBufferLine;
}

std::uint32_t stream_removed_in_unread(const FILE *f) {
    std::uint32_t unread = stream_unread(f);
    if (f->_removed_cr == 0 || f->_cr_marks == nullptr || unread == 0 || f->_buffer == nullptr) return 0;
    // The unread bytes run from cur to the end of the fill.
    std::uint32_t begin = static_cast<std::uint32_t>(f->_cur - f->_buffer);
    std::uint32_t end = begin + unread;
    std::uint32_t count = 0;
    // Bit i of the marks belongs to buffer byte i. With the cursor at 10 and three unread bytes,
    // bits 2, 3 and 4 of _cr_marks[1] are counted.
    for (std::uint32_t i = begin; i < end; ++i) count += (f->_cr_marks[i >> 3] >> (i & 7)) & 1;
    return count;
}

void stream_discard_input(FILE *f) {
    // Must come first, while the counts and the cursor still hold the values that are reset below.
    if (f->_kind == kKindMemory) memory_stream_settle(f);
    f->_more_flags &= static_cast<std::uint8_t>(~kMoreHardEnd);
    f->_pushback_count = 0;
    f->_lookahead = -1;
    f->_available = 0;
    f->_held = 0;
    f->_removed_cr = 0;
    f->_cur = f->_buffer;
}

}  // namespace vrx
