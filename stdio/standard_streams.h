// Start-up and termination of the stream layer.
#ifndef VRX_STDIO_STANDARD_STREAMS_H
#define VRX_STDIO_STANDARD_STREAMS_H

#include <cstdint>

namespace vrx {

bool stdio_create_standard_stream_locks();
void stdio_prepare_standard_streams(const std::uint8_t *lead_bytes);
bool stdio_allocate_standard_buffers();
void stdio_flush_standard_output();
void stdio_close_all_streams();
void stdio_release_standard_streams();

}  // namespace vrx

#endif
