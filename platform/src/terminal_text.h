// Console text on a UTF-8 terminal: the bytes of the process's code page
// shown as the characters they stand for, and typed characters read back as
// code page bytes.
#ifndef VRXPLAT_TERMINAL_TEXT_H
#define VRXPLAT_TERMINAL_TEXT_H

#include <stddef.h>
#include <stdint.h>

namespace vrxplat {

// Whether text to or from descriptor fd is converted: the descriptor is a
// terminal, the locale the process started with (LC_ALL, LC_CTYPE, LANG)
// names UTF-8, and the current code page is one the layer has a table for.
bool terminal_converts(int fd);
// The most bytes terminal_encode writes for one byte.
enum { kTerminalBytesPerByte = 3 };
// Writes the n bytes of text with bytes from 0x80 on as UTF-8 (a byte the
// page leaves undefined as '?'); returns the bytes written to out.
size_t terminal_encode(const char *text, size_t n, char *out);
// The code page byte of a Unicode character, '?' when the page has none.
unsigned char terminal_byte_of(uint32_t ch);
// The number of bytes of a UTF-8 sequence that begins with `lead` (0 for a
// byte that cannot begin one).
int utf8_sequence_length(unsigned char lead);
// The character of a complete UTF-8 sequence of n bytes, or 0xFFFD.
uint32_t utf8_decode(const unsigned char *s, int n);

}  // namespace vrxplat

#endif
