/* The console functions on a terminal: keys read raw (no Enter, no echo),
   function and cursor keys as a prefix and their scan code, Ctrl-Z as a
   character, a typed character of the code page, echo, push-back, a line,
   code page 850 text shown on a UTF-8 terminal, and Ctrl-C during a wait:
   the wait ends with -1 (errno 60, _doserrno 95) and then the handler runs;
   Ctrl-C during a line ends it the same way; _cprintf and _cscanf. */
#include <conio.h>
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>

static volatile int interrupted;

static void on_interrupt(int sig) {
    (void)sig;
    interrupted = 1;
    signal(SIGINT, on_interrupt);
    _cputs("handler ran\n");
}

static void show_key(int key) {
    char digits[16];
    _cputs(_itoa(key, digits, 16));
    _cputs(" ");
}

int main(void) {
    if (signal(SIGINT, on_interrupt) == SIG_ERR) return 1;
    _cputs("ready\n");
    /* a, Up, F1, F5, Ctrl-Z, Enter, e with acute (typed as UTF-8), Esc */
    for (int i = 0; i < 11; ++i) show_key(_getch());
    _cputs("\n");
    show_key(_getche());
    _cputs("\n");
    /* Home, End, Page Up, Delete, Insert, F12, Ctrl-Up, the Linux console's F1 */
    _cputs("more\n");
    for (int i = 0; i < 16; ++i) show_key(_getch());
    _cputs("\n");

    show_key(_ungetch('q'));
    show_key(_ungetch('r'));
    show_key(_kbhit());
    show_key(_getch());
    _cputs("\n");

    char line[2 + 20 + 1];
    line[0] = 0;
    _cgets(line);
    show_key(line[1]);
    line[0] = 20;
    _cputs("line:\n");
    char *text = _cgets(line);
    _cputs("\n[");
    _cputs(text);
    _cputs("] ");
    show_key(line[1]);
    _cputs("\n");

    /* Code page 850: e acute, t, e acute; a box corner. */
    _cputs("\x82t\x82 \xc9\n");
    _putch('!');
    _putch('\n');

    /* Formatted output, and formatted input echoed as it is typed; the
       carriage return that ends the word stays pushed back. */
    _cprintf("%d-%s|%5.2f|%x\n", 42, "abc", 3.14159, 255);
    _cputs("scan:\n");
    int number = 0;
    char word[16] = "";
    int fields = _cscanf("%d %15s", &number, word);
    _cprintf("\n%d %d [%s] %d\n", fields, number, word, _getch());

    _cputs("waiting\n");
    int key = _getch();
    show_key(key);
    show_key(errno);
    show_key((int)_doserrno);
    show_key(interrupted);
    _cputs("\n");

    /* Ctrl-C during a line: the line input ends the same way. */
    interrupted = 0;
    line[0] = 20;
    _cputs("line again:\n");
    text = _cgets(line);
    show_key(text == NULL);
    show_key(errno);
    show_key((int)_doserrno);
    show_key(interrupted);
    _cputs("\n");
    return 0;
}
