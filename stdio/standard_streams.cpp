// Start-up and termination of the three standard streams.
//
// Interim: the stream layer proper does not exist yet.  Nothing writes into
// these buffers, so flushing has nothing to write and closing releases only
// what start-up made.
#include "stdio/standard_streams.h"

#include <vrxplat/vrxplat.h>

#include "heap/heap.h"
#include "io/handle_table.h"
#include "runtime/runtime_data.h"
#include "runtime/sys/sys.h"

namespace vrx {

StandardStream standard_streams[3] = {};

bool stdio_create_standard_stream_locks() {
    for (StandardStream &s : standard_streams)
        if (_SemCreate(&s.lock, 1) != kSemOk) return false;
    return true;
}

void stdio_prepare_standard_streams(const std::uint8_t *lead_bytes) {
    for (std::uint32_t h = 0; h < 3; ++h) {
        StandardStream &s = standard_streams[h];
        s.handle = h;
        std::uint32_t type = 0;
        if (_SysQueryHType(h, &type) == 0) {
            handle_table_set_flags(h, kHandleText);
            if (type != PLAT_HANDTYPE_FILE) s.is_device = 1;
            if (type == PLAT_HANDTYPE_DEVICE) s.buffering_mode = 2;
        }
        for (int i = 0; i < 16; ++i) s.lead_bytes[i] = lead_bytes != nullptr ? lead_bytes[i] : 0;
    }
    // The list runs error, output, input: the error stream is its anchor.
    standard_streams[2].next = &standard_streams[1];
    standard_streams[1].next = &standard_streams[0];
    standard_streams[0].next = nullptr;
    runtime_globals.stream_list = &standard_streams[2];
}

bool stdio_allocate_standard_buffers() {
    for (StandardStream &s : standard_streams) {
        s.buffer = static_cast<char *>(malloc(kStandardBufferSize));
        if (s.buffer == nullptr) return false;
        s.buffer_size = kStandardBufferSize;
    }
    return true;
}

void stdio_flush_standard_output() {}

void stdio_close_all_streams() {}

void stdio_release_standard_streams() {
    for (StandardStream &s : standard_streams) {
        free(s.buffer);
        s.buffer = nullptr;
        _SemClose(&s.lock);
    }
    runtime_globals.stream_list = nullptr;
}

}  // namespace vrx
