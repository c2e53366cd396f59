// The three standard streams, from start-up to termination.
#include "stdio/standard_streams.h"

#include <vrxplat/vrxplat.h>

#include "heap/heap.h"
#include "io/handle_table.h"
#include "runtime/sys/sys.h"
#include "stdio/stream.h"

namespace vrx {

// Holds the records for input, output and error in static storage and takes them through their
// life: locks, settings and list links, buffers, then at the end flushing, closing of the other
// streams, and release. The release must come last, because flushing needs the buffers and locks
// it gives up. A record's index is also its handle number.
alignas(16) FILE standard_stream_records[3] = {};

int stream_close_all();

bool stdio_create_standard_stream_locks() {
    for (FILE &s : standard_stream_records)
        if (_SemCreate(stream_lock(&s), 1) != kSemOk) return false;
    return true;
}

void stdio_prepare_standard_streams(const std::uint8_t *lead_bytes) {
    static const std::uint32_t access[3] = {kAccessRead, kAccessWrite, kAccessWrite};
    for (std::uint32_t h = 0; h < 3; ++h) {
        FILE &s = standard_stream_records[h];
        s._handle = h;
        s._access = access[h];
        s._text = 1;
        s._kind = kKindFile;
        s._lookahead = -1;
        s._buffering = h == 2 ? kBufferLine : kBufferFull;
        s._buffer_size = kDefaultBufferSize;
        s._flags = kFlagStandard;
        s._more_flags = kMoreNoRecordLength | kMoreNoBlockSize | kMoreNoRecordFormat;
        s._reserved9 = 3;
        std::uint32_t type = 0;
        // When the query fails, the defaults above stand and the handle table is left alone. A
        // handle that is not a disk file gets the device flag, but only the device type also
        // switches to line buffering.
        if (_SysQueryHType(h, &type) == 0) {
            handle_table_set_flags(h, kHandleText | ((type & 0xFF) != PLAT_HANDTYPE_FILE ? kHandleDevice : 0));
            if ((type & 0xFF) != PLAT_HANDTYPE_FILE) s._flags |= kFlagDevice;
            if ((type & 0xFF) == PLAT_HANDTYPE_DEVICE) s._buffering = kBufferLine;
        }
        for (int i = 0; i < 16; ++i) s._lead_bytes[i] = lead_bytes != nullptr ? lead_bytes[i] : 0;
    }
    // The list runs error, output, input.
    standard_stream_records[2]._previous = nullptr;
    standard_stream_records[2]._next = &standard_stream_records[1];
    standard_stream_records[1]._previous = &standard_stream_records[2];
    standard_stream_records[1]._next = &standard_stream_records[0];
    standard_stream_records[0]._previous = &standard_stream_records[1];
    standard_stream_records[0]._next = nullptr;
    // Set once the links are complete; a null list means there are no streams to close.
    runtime_globals.stream_list = &standard_stream_records[2];
}

bool stdio_allocate_standard_buffers() {
    for (FILE &s : standard_stream_records) {
        s._buffer = static_cast<char *>(malloc(kDefaultBufferSize));
        // Buffers obtained before a failure stay in their records, where
        // stdio_release_standard_streams can free them.
        if (s._buffer == nullptr) return false;
        s._cur = s._buffer;
    }
    return true;
}

// Standard output and error are flushed at every process end that is not
// abnormal; the lock is not waited for, since the holder may be the thread
// that is ending the process.
void stdio_flush_standard_output() {
    for (int i = 1; i <= 2; ++i) {
        FILE *s = &standard_stream_records[i];
        // A null buffer is normal for an unbuffered stream; with any other mode it means that no
        // buffer was allocated, so there is nothing to flush.
        if (s->_buffer == nullptr && s->_buffering != kBufferNone) continue;
        DeferralScope deferral;
        RuntimeLock *lock = stream_lock(s);
        // A lock that cannot be had skips this stream only, so the other one still gets its flush.
        if (_SemRequest(lock, 1000) != kSemOk) continue;
        stream_flush(s);
        _SemRelease(lock);
    }
}

// Every stream but the standard ones is closed, whatever fails.
void stdio_close_all_streams() {
    if (runtime_globals.stream_list == nullptr) return;
    DeferralScope deferral;
    RuntimeLock *list = &runtime_globals.stream_list_lock;
    // The closing goes ahead even without the lock; the result only decides whether there is a
    // lock to release.
    bool locked = _SemRequest(list, 1000) == kSemOk;
    stream_close_all();
    if (locked) _SemRelease(list);
}

void stdio_release_standard_streams() {
    for (FILE &s : standard_stream_records) {
        // A buffer given through setvbuf belongs to the caller.
        if (!(s._flags & kFlagUserBuffer)) free(s._buffer);
        free(s._cr_marks);
        s._cr_marks = nullptr;
        s._buffer = nullptr;
        s._cur = nullptr;
        s._available = 0;
        s._held = 0;
        s._buffering = kBufferNone;
        s._buffer_size = 0;
        free(s._dd_name);
        free(s._file_name);
        s._dd_name = nullptr;
        s._file_name = nullptr;
        _SemClose(stream_lock(&s));
    }
    // Makes a later stdio_close_all_streams return at once.
    runtime_globals.stream_list = nullptr;
}

}  // namespace vrx
