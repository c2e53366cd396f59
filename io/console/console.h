// The console functions (conio.h): keys read straight from the keyboard and
// characters written straight to the screen, past handles and streams.  The
// pushed-back character and the pending byte of an extended key live in the
// runtime block, under its console lock.
#ifndef VRX_IO_CONSOLE_CONSOLE_H
#define VRX_IO_CONSOLE_CONSOLE_H

#include <cstdint>

namespace vrx {

inline constexpr int kKeyWaiting = 255;  // _kbhit's answer when a key waits

int _getch();
int _getche();
int _kbhit();
int _ungetch(int ch);
char *_cgets(char *buffer);
int _putch(int ch);
int _cputs(const char *s);
int _cprintf(const char *format, ...);
int _cscanf(const char *format, ...);

// The key read of _getch and _getche (and the console mode of the scanning
// engine): a pushed-back character first, then a pending scan code, then a
// key from the keyboard.  With `echo`, all but a pushed-back character are
// written to the screen.  -1 with errno 60 and _doserrno set on failure
// (95 when a signal came while it waited).
int console_read_key(bool echo);

}  // namespace vrx

#endif
