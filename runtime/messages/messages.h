// Runtime messages and the error text functions.
#ifndef VRX_RUNTIME_MESSAGES_MESSAGES_H
#define VRX_RUNTIME_MESSAGES_MESSAGES_H

#include <cstdint>

namespace vrx {

// Writes runtime message n, with `count` insertion strings, to the message
// handle, followed by a carriage return and a line feed.  A message that
// cannot be found leaves only the line end.
void _PrintErrMsg(int n, const char *const *inserts, int count);

// The handle runtime messages go to (2 at load).
extern std::uint32_t message_handle;

// Makes `handle` the message handle when the system can report its type;
// returns the message handle in force afterwards.
int _set_crt_msg_handle(int handle);

// The text of error number n in the thread's error text buffer A; null when
// the buffer cannot be allocated.
char *strerror(int n);
// "s: " (left out for a null or empty s), the text of the current errno and a
// line feed, in the thread's error text buffer B.
char *_strerror(const char *s);

// Reports assertion failure message 101 and aborts.
[[noreturn]] void _assert(const char *expression, const char *file, unsigned line);

}  // namespace vrx

#endif
