#ifndef _VRX_CONIO_H
#define _VRX_CONIO_H
#ifdef __cplusplus
extern "C" {
#endif

/* Keys straight from the keyboard and characters straight to the screen.
   A function or cursor key reads as 0 or 0xE0, then its scan code. */
int _getch(void);
int _getche(void);
int _kbhit(void);
int _ungetch(int __ch);
/* __buffer[0]: the most characters to read; the count read comes back in
   __buffer[1] and the characters, with a zero, from __buffer[2] on. */
char *_cgets(char *__buffer);
int _putch(int __ch);
int _cputs(const char *__s);
/* Formatted output to the screen and input from the keyboard (echoed). */
int _cprintf(const char *__format, ...);
int _cscanf(const char *__format, ...);
#define getch _getch
#define getche _getche
#define kbhit _kbhit
#define ungetch _ungetch
#define cgets _cgets
#define putch _putch
#define cputs _cputs
#define cprintf _cprintf
#define cscanf _cscanf

#ifdef __cplusplus
}
#endif
#endif
