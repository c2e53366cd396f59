// Runtime messages.
#ifndef VRX_RUNTIME_MESSAGES_H
#define VRX_RUNTIME_MESSAGES_H

#include <cstdint>

namespace vrx {

// Writes runtime message n, with `count` insertion strings, to the message
// handle, followed by a carriage return and a line feed.
void _PrintErrMsg(int n, const char *const *inserts, int count);

// The handle runtime messages go to (2 at load).
extern std::uint32_t message_handle;

}  // namespace vrx

#endif
