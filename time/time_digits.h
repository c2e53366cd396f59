// Fixed-width decimal numbers of the time texts, through the digit writer.
#ifndef VRX_TIME_TIME_DIGITS_H
#define VRX_TIME_TIME_DIGITS_H

#include <cstdint>

#include "string/digit_writer.h"

namespace vrx {

// Writes the last `count` (1 to 20) decimal digits of `value`, zeros in
// front, at p and returns the end.
inline char *write_last_digits(char *p, std::uint64_t value, unsigned count) {
    char text[kDigitTextMax];
    char *end = text + sizeof text;
    write_digits_backward(end, value, 10, kLowerDigits, count);
    for (char *q = end - count; q != end; ++q) *p++ = *q;
    return p;
}

}  // namespace vrx

#endif
