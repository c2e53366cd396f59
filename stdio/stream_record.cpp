// Creating, filling and releasing stream records; the per-thread conversion
// area.
#include <vrxplat/vrxplat.h>

#include "heap/heap.h"
#include "runtime/sys/sys.h"
#include "stdio/stream.h"
#include "string/string_functions.h"

namespace vrx {

char *conversion_buffer() {
    ThreadData *td = _CrtGetLocalData();
    if (td->stream_scratch == nullptr) {
        void *area = nullptr;
        if (_SysAllocMem(&area, kConversionBufferSize, kSysMemRead | kSysMemWrite | kSysMemCommit, 0) != 0)
            _CrtInternalError("__conv_buf", 41);
        td->stream_scratch = area;
    }
    return static_cast<char *>(td->stream_scratch);
}

bool stream_in_list(FILE *f) {
    for (FILE *s = stream_list_head(); s != nullptr; s = s->next)
        if (s == f) return true;
    return false;
}

namespace {

void copy_lead_bytes(FILE *f) {
    const std::uint8_t *table = runtime_globals.lead_bytes;
    for (int i = 0; i < 16; ++i) f->lead_bytes[i] = table != nullptr ? table[i] : 0;
}

}  // namespace

void stream_copy_lead_bytes(FILE *f) { copy_lead_bytes(f); }

void stream_fill(FILE *f, const OpenOptions &options, DdOptions *dd) {
    std::uint8_t flags = f->flags & kFlagStandard;
    if (dd->flags & 1) flags |= kFlagWriteThrough;
    if (options.defaults & 1) flags |= kFlagVariableRecords;
    std::uint8_t more = 0;
    if ((options.defaults & 2) && (dd->flags & 8)) more |= kMoreNoRecordLength;
    if ((options.defaults & 4) && (dd->flags & 16)) more |= kMoreNoBlockSize;
    if (options.defaults & 8) more |= kMoreNoRecordFormat;
    f->flags = flags;
    f->more_flags = more;
    f->dd_name = dd->name;
    f->file_name = dd->file_name;
    dd->name = nullptr;
    dd->file_name = nullptr;
    f->text = options.text;
    f->kind = options.kind;
    f->lookahead = -1;
    f->access = options.access;
    f->last_op = kOpNone;
    f->orientation = 0;
    f->status = 0;
    f->reserved1[0] = f->reserved1[1] = f->reserved1[2] = 0;
    f->pushback_count = 0;
    f->available = 0;
    f->held = 0;
    f->position = 0;
    f->removed_cr = 0;
    f->reserved8 = 0;
    f->reserved9 = 3;
    if (options.kind == kKindMemory || (dd->flags & 4)) {
        f->kind = kKindMemory;
        f->buffering = kBufferNone;
        f->buffer_size = 0;
    } else {
        f->buffering = kBufferFull;
        if (!(options.defaults & 4))
            f->buffer_size = options.block_size;
        else if (!(dd->flags & 16))
            f->buffer_size = dd->block_size;
        else
            f->buffer_size = kDefaultBufferSize;
        if (f->buffer_size == 0) f->buffer_size = kDefaultBufferSize;
    }
    copy_lead_bytes(f);
}

FILE *stream_create(const OpenOptions &options, DdOptions *dd) {
    auto *f = static_cast<FILE *>(calloc(1, sizeof(FILE)));
    if (f == nullptr) {
        set_errno(kErrNoMemory);
        return nullptr;
    }
    f->handle = 0xFFFFFFFFu;
    stream_fill(f, options, dd);
    if (_SemCreate(stream_lock(f), 1) != kSemOk) {  // errno 60 and _doserrno are set
        free(f->dd_name);
        free(f->file_name);
        free(f);
        return nullptr;
    }
    FILE *head = stream_list_head();
    f->next = head;
    f->previous = nullptr;
    if (head != nullptr) head->previous = f;
    runtime_globals.stream_list = f;
    return f;
}

void stream_release(FILE *f, bool keep_record) {
    if (f->buffer != nullptr && !(f->flags & kFlagUserBuffer)) free(f->buffer);
    f->buffer = nullptr;
    f->cur = nullptr;
    free(f->cr_marks);
    f->cr_marks = nullptr;
    f->available = 0;
    f->held = 0;
    if (keep_record) return;
    if (f->flags & kFlagStandard) {
        // The record stays reachable through stdin, stdout or stderr: later
        // calls on it go unbuffered to the closed handle and fail.  Its lock
        // lives until termination.
        f->buffering = kBufferNone;
        f->buffer_size = 0;
        return;
    }
    _SemClose(stream_lock(f));
    free(f->dd_name);
    free(f->file_name);
    f->dd_name = nullptr;
    f->file_name = nullptr;
    if (f->previous != nullptr)
        f->previous->next = f->next;
    else if (stream_list_head() == f)
        runtime_globals.stream_list = f->next;
    if (f->next != nullptr) f->next->previous = f->previous;
    free(f);
}

bool stream_allocate_buffer(FILE *f) {
    f->flags &= static_cast<std::uint8_t>(~kFlagUserBuffer);
    if (f->buffering == kBufferNone || f->buffer_size == 0) {
        f->buffer = nullptr;
        f->cur = nullptr;
        return true;
    }
    f->buffer = static_cast<char *>(malloc(f->buffer_size));
    f->cur = f->buffer;
    if (f->buffer == nullptr) {
        set_errno(kErrNoMemory);
        return false;
    }
    return true;
}

void stream_query_device(FILE *f) {
    std::uint32_t type = 0;
    f->flags &= static_cast<std::uint8_t>(~kFlagDevice);
    if (_SysQueryHType(f->handle, &type) != 0) return;
    if ((type & 0xFF) != PLAT_HANDTYPE_FILE) f->flags |= kFlagDevice;
    if ((type & 0xFF) == PLAT_HANDTYPE_DEVICE && f->buffering == kBufferFull) f->buffering = kBufferLine;
}

std::uint32_t stream_removed_in_unread(const FILE *f) {
    std::uint32_t unread = stream_unread(f);
    if (f->removed_cr == 0 || f->cr_marks == nullptr || unread == 0 || f->buffer == nullptr) return 0;
    // The unread bytes run from cur to the end of the fill.
    std::uint32_t begin = static_cast<std::uint32_t>(f->cur - f->buffer);
    std::uint32_t end = begin + unread;
    std::uint32_t count = 0;
    for (std::uint32_t i = begin; i < end; ++i) count += (f->cr_marks[i >> 3] >> (i & 7)) & 1;
    return count;
}

void stream_discard_input(FILE *f) {
    f->more_flags &= static_cast<std::uint8_t>(~kMoreHardEnd);
    f->pushback_count = 0;
    f->lookahead = -1;
    f->available = 0;
    f->held = 0;
    f->removed_cr = 0;
    f->cur = f->buffer;
}

}  // namespace vrx
