// The system layer's message operations.  The number is the file's entry
// number, passed to the system as given; the result is the system's return
// code (316: the message did not fit).
#ifndef VRX_RUNTIME_MESSAGES_SYS_MESSAGES_H
#define VRX_RUNTIME_MESSAGES_SYS_MESSAGES_H

#include <cstdint>

namespace vrx {

// Fetches at most size - 1 characters into `buffer` and ends them with a
// zero; *length (when given) gets the number of characters.
std::uint32_t _SysRawGetMessage(const char *const *inserts, std::uint32_t count, char *buffer, std::uint32_t size,
                                std::uint32_t number, const char *file, std::uint32_t *length);
std::uint32_t _SysRawGetMessageEx(const char *const *inserts, std::uint32_t count, char *buffer,
                                  std::uint32_t size, std::uint32_t number, const char *file,
                                  std::uint32_t *length);

// As above into a heap buffer that grows by 256 bytes until the message fits
// (*size 0: a 256-byte buffer is allocated first).  8 and a null *buffer when
// memory cannot be had.
std::uint32_t _SysGetMessage(const char *const *inserts, std::uint32_t count, char **buffer, std::uint32_t *size,
                             std::uint32_t number, const char *file, std::uint32_t *length);
std::uint32_t _SysGetMessageEx(const char *const *inserts, std::uint32_t count, char **buffer,
                               std::uint32_t *size, std::uint32_t number, const char *file,
                               std::uint32_t *length);

}  // namespace vrx

#endif
