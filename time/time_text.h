// Text helpers shared by formatting and parsing.
#ifndef VRX_TIME_TIME_TEXT_H
#define VRX_TIME_TIME_TEXT_H

#include <cstddef>
#include <cstdint>

#include "nls/char_tables.h"

namespace vrx {

inline bool time_is_space(char c) { return (ctype_of(static_cast<unsigned char>(c)) & kCtSpace) != 0; }
inline bool time_is_digit(char c) { return c >= '0' && c <= '9'; }

// Length of the character at s: 2 for a double-byte character of the
// current code set, else 1 (0 at the terminator).
inline std::size_t time_char_length(const char *s) {
    if (*s == '\0') return 0;
    std::uint16_t state = 0;
    std::size_t n = string_locale.mbrtowc(nullptr, s, 2, &state);
    return n == 2 ? 2 : 1;
}

}  // namespace vrx

#endif
