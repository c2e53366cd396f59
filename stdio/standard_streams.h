// The standard stream records as start-up and termination see them.
#ifndef VRX_STDIO_STANDARD_STREAMS_H
#define VRX_STDIO_STANDARD_STREAMS_H

#include <cstdint>

#include "runtime/runtime_lock.h"

namespace vrx {

inline constexpr std::uint32_t kStandardBufferSize = 4096;

// Interim record of a standard stream: what start-up fills in.  The stream
// layer replaces it with the full stream record.
struct StandardStream {
    RuntimeLock lock;
    std::uint32_t handle;
    std::uint32_t is_device;       // the handle is not a disk file
    std::uint32_t buffering_mode;  // 2 for a character device
    std::uint8_t lead_bytes[16];
    char *buffer;
    std::uint32_t buffer_size;
    StandardStream *next;  // stream list
};

extern StandardStream standard_streams[3];  // input, output, error

bool stdio_create_standard_stream_locks();
void stdio_prepare_standard_streams(const std::uint8_t *lead_bytes);
bool stdio_allocate_standard_buffers();
void stdio_flush_standard_output();
void stdio_close_all_streams();
void stdio_release_standard_streams();

}  // namespace vrx

#endif
