// The floating-point unit's control functions.
#include "math/math_error.h"
#include "math/math_functions.h"

namespace vrx {

// Only the bits selected by mask change, and the word from before the change is returned; a zero
// mask just reads. From 0x037F, new_word and mask both 0x0C00 load 0x0F7F.
unsigned int _control87(unsigned int new_word, unsigned int mask) {
    std::uint16_t old = x87::control_word();
    if (mask != 0) x87::load_control_word(static_cast<std::uint16_t>((new_word & mask) | (old & ~mask)));
    return old;
}

unsigned int _status87() { return x87::status_word(); }

// The status is read before the clear, so the caller still sees the flags being dropped.
unsigned int _clear87() {
    std::uint16_t sw = x87::status_word();
    x87::clear_exceptions();
    return sw;
}

void _fpreset() {
    asm volatile("fninit");
    x87::load_control_word(kDefaultControlWord);
}

void _fpninit() { asm volatile("fninit"); }

}  // namespace vrx
