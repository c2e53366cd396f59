// The console: VioWrtTTY writes to descriptor 1; the keyboard entries read
// descriptor 0, in raw mode while they read when it is a terminal.  Keys that
// a terminal sends as escape sequences come back with the scan code of the
// key and the character 0xE0 for the cursor block (arrows, Home, End,
// Insert, Delete, Page Up/Down) or 0 for the function keys F1-F12; other
// characters carry the scan codes of a few keys (Enter, Esc, Backspace, Tab,
// blank) and 0 otherwise.  On a UTF-8 terminal the code page's characters are
// shown and read as the characters they stand for (terminal_text.h).
#include <errno.h>
#include <poll.h>
#include <string.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include "internal.h"
#include "terminal_text.h"

namespace vrxplat {
namespace {

pthread_mutex_t g_kbd_lock = PTHREAD_MUTEX_INITIALIZER;
bool g_have_pending;
plat_kbdkeyinfo g_pending;

enum : uint16_t { kKbdInvalidHandle = 439, kKbdError = 5 };
enum : uint8_t { kFinalChar = 0x40 };

// The terminal's settings while a key is read (under the keyboard lock, so
// one reader at a time): kept here too, so that the end of the process can
// put them back when it stops the reader in the middle of its wait.
struct termios g_saved_terminal;
int g_raw_active;

// Raw mode is counted: a key read inside a wait for a key (or two threads,
// one waiting, one peeking) switch the terminal once, and the last to leave
// puts the saved settings back.
pthread_mutex_t g_raw_lock = PTHREAD_MUTEX_INITIALIZER;
int g_raw_users;
bool g_raw_set;

struct RawMode {
    bool active = false;
    bool counted = false;
    RawMode() {
        if (!isatty(0)) return;
        pthread_mutex_lock(&g_raw_lock);
        counted = true;
        if (g_raw_users++ == 0) g_raw_set = enter();
        active = g_raw_set;
        pthread_mutex_unlock(&g_raw_lock);
    }
    ~RawMode() {
        if (!counted) return;
        pthread_mutex_lock(&g_raw_lock);
        if (--g_raw_users == 0 && g_raw_set) {
            tcsetattr(0, TCSANOW, &g_saved_terminal);
            __atomic_store_n(&g_raw_active, 0, __ATOMIC_SEQ_CST);
            g_raw_set = false;
        }
        pthread_mutex_unlock(&g_raw_lock);
    }

private:
    static bool enter() {
        if (tcgetattr(0, &g_saved_terminal) != 0) return false;
        struct termios raw = g_saved_terminal;
        // Keys arrive one by one and unechoed; Ctrl-C and Ctrl-\ still raise
        // their signals, but Ctrl-Z, Ctrl-S, Ctrl-Q, Ctrl-V and Ctrl-O are
        // characters, and Enter is a carriage return, as on the system.
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
        raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IXON);
        raw.c_cc[VSUSP] = _POSIX_VDISABLE;
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        // Marked before the change and cleared after the change back, so a
        // stop between the two always finds the mark.
        __atomic_store_n(&g_raw_active, 1, __ATOMIC_SEQ_CST);
        bool set = tcsetattr(0, TCSANOW, &raw) == 0;
        if (!set) __atomic_store_n(&g_raw_active, 0, __ATOMIC_SEQ_CST);
        return set;
    }
};

// One byte, waiting at most WAIT_MS (-1 without limit); 0 none, -1 error.
int read_byte(unsigned char *c, int wait_ms) {
    struct pollfd p = {0, POLLIN, 0};
    for (;;) {
        int r = poll(&p, 1, wait_ms);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return r;
        ssize_t n = read(0, c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) return -1;  // end of input
        return n == 1 ? 1 : -1;
    }
}

uint8_t scan_of(unsigned char c) {
    switch (c) {
    case '\r': case '\n': return 0x1C;
    case 0x1B: return 0x01;
    case 0x08: case 0x7F: return 0x0E;
    case '\t': return 0x0F;
    case ' ': return 0x39;
    default: return 0;
    }
}

struct SequenceKey {
    uint8_t scan;  // 0: not a key this layer knows
    uint8_t ch;    // 0xE0 for the cursor block, 0 for function keys
};

// The key of an escape sequence (the bytes after the escape): CSI or SS3
// with a final letter, "CSI n ~" (with or without modifiers "; m"), and the
// Linux console's "CSI [ A" to "CSI [ E" for F1-F5.
SequenceKey key_of_sequence(const unsigned char *s, int n) {
    if (n < 2 || (s[0] != '[' && s[0] != 'O')) return {0, 0};
    unsigned char final = s[n - 1];
    if (s[0] == '[' && n == 3 && s[1] == '[' && final >= 'A' && final <= 'E')
        return {static_cast<uint8_t>(0x3B + (final - 'A')), 0};
    switch (final) {
    case 'A': return {0x48, 0xE0};
    case 'B': return {0x50, 0xE0};
    case 'C': return {0x4D, 0xE0};
    case 'D': return {0x4B, 0xE0};
    case 'H': return {0x47, 0xE0};
    case 'F': return {0x4F, 0xE0};
    case 'P': return {0x3B, 0};
    case 'Q': return {0x3C, 0};
    case 'R': return {0x3D, 0};
    case 'S': return {0x3E, 0};
    case '~': {
        int number = 0;
        for (int i = 1; i < n - 1 && s[i] >= '0' && s[i] <= '9'; ++i) number = number * 10 + (s[i] - '0');
        switch (number) {
        case 1: case 7: return {0x47, 0xE0};
        case 2: return {0x52, 0xE0};
        case 3: return {0x53, 0xE0};
        case 4: case 8: return {0x4F, 0xE0};
        case 5: return {0x49, 0xE0};
        case 6: return {0x51, 0xE0};
        case 11: case 12: case 13: case 14: case 15:
            return {static_cast<uint8_t>(0x3B + (number - 11)), 0};
        case 17: case 18: case 19: case 20: case 21:
            return {static_cast<uint8_t>(0x40 + (number - 17)), 0};
        case 23: return {0x85, 0};
        case 24: return {0x86, 0};
        default: return {0, 0};
        }
    }
    default: return {0, 0};
    }
}

// Reads one key; false when none came within the wait (or input ended).
bool read_key(plat_kbdkeyinfo *key, bool wait) {
    RawMode raw;
    unsigned char c;
    int r = read_byte(&c, wait ? -1 : 0);
    if (r <= 0) return false;
    memset(key, 0, sizeof *key);
    key->ch = c;
    key->scan = scan_of(c);
    key->status = kFinalChar;
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    key->time = static_cast<uint32_t>(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
    if (c == 0x1B && raw.active) {
        unsigned char seq[8];
        int n = 0;
        while (n < static_cast<int>(sizeof seq) && read_byte(&seq[n], 30) == 1) {
            ++n;
            if (n >= 2 && !(n == 2 && seq[0] == '[' && seq[1] == '[') &&
                ((seq[n - 1] >= 'A' && seq[n - 1] <= 'Z') || seq[n - 1] == '~'))
                break;
        }
        SequenceKey k = key_of_sequence(seq, n);
        if (k.scan != 0) {
            key->ch = k.ch;
            key->scan = k.scan;
        }
    } else if (c >= 0x80 && raw.active && terminal_converts(0)) {
        // A character of the terminal's UTF-8: its byte in the code page.
        unsigned char seq[4] = {c};
        int length = utf8_sequence_length(c);
        int n = 1;
        while (n < length && read_byte(&seq[n], 30) == 1) ++n;
        key->ch = terminal_byte_of(utf8_decode(seq, n));
    }
    return true;
}

}  // namespace

void console_restore_terminal() {
    if (__atomic_exchange_n(&g_raw_active, 0, __ATOMIC_SEQ_CST) != 0) tcsetattr(0, TCSANOW, &g_saved_terminal);
}

}  // namespace vrxplat

using namespace vrxplat;

PLAT_EXPORT uint16_t VioWrtTTY(const char *text, uint16_t length, uint16_t hvio) {
    if (hvio != 0) return 436;  // invalid screen handle
    if (length == 0) return 0;
    if (text == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    bool convert = terminal_converts(1);
    char converted[256 * kTerminalBytesPerByte];
    for (size_t from = 0; from < length;) {
        // The text in pieces, each converted for a UTF-8 terminal.
        const char *piece = text + from;
        size_t piece_length = length - from;
        if (convert) {
            size_t take = piece_length < 256 ? piece_length : 256;
            piece_length = terminal_encode(piece, take, converted);
            piece = converted;
            from += take;
        } else {
            from = length;
        }
        size_t done = 0;
        while (done < piece_length) {
            ssize_t n = write(1, piece + done, piece_length - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return static_cast<uint16_t>(n < 0 ? rc_from_errno(errno) : plat_rc(PLAT_ERROR_DISK_FULL));
            done += static_cast<size_t>(n);
        }
    }
    return 0;
}

// With IO_NOWAIT and no key waiting: 0 with a status byte of 0.
PLAT_EXPORT uint16_t KbdCharIn(plat_kbdkeyinfo *key, uint16_t wait, uint16_t hkbd) {
    if (hkbd != 0) return kKbdInvalidHandle;
    if (key == nullptr || wait > PLAT_IO_NOWAIT) return PLAT_ERROR_INVALID_PARAMETER;
    UnboundedLock lock(g_kbd_lock);
    if (g_have_pending) {
        *key = g_pending;
        g_have_pending = false;
        return 0;
    }
    if (!read_key(key, wait == PLAT_IO_WAIT)) {
        memset(key, 0, sizeof *key);
        return wait == PLAT_IO_WAIT ? kKbdError : 0;
    }
    return 0;
}

// The waiting key, which stays waiting; a status byte of 0 when there is none.
PLAT_EXPORT uint16_t KbdPeek(plat_kbdkeyinfo *key, uint16_t hkbd) {
    if (hkbd != 0) return kKbdInvalidHandle;
    if (key == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    UnboundedLock lock(g_kbd_lock);
    if (!g_have_pending) g_have_pending = read_key(&g_pending, false);
    if (g_have_pending) *key = g_pending;
    else memset(key, 0, sizeof *key);
    return 0;
}

// Waits for a key without taking it, as KbdPeek would leave it: a signal
// ends the wait with 95, so that a caller can give it its turn.
PLAT_EXPORT uint16_t KbdPlatWaitKey(uint32_t timeout_ms, uint16_t hkbd) {
    if (hkbd != 0) return kKbdInvalidHandle;
    {
        UnboundedLock lock(g_kbd_lock);
        if (g_have_pending) return 0;
    }
    // The wait holds no lock, so that the other keyboard entries go on
    // meanwhile; it is raw, so that a key needs no Enter and shows no echo.
    RawMode raw;
    struct pollfd p = {0, POLLIN, 0};
    int r = poll(&p, 1, timeout_ms > 0x7FFFFFFFu ? -1 : static_cast<int>(timeout_ms));
    if (r < 0) return errno == EINTR ? uint16_t{PLAT_ERROR_INTERRUPT} : uint16_t{kKbdError};
    if (r == 0) return PLAT_ERROR_TIMEOUT;
    UnboundedLock lock(g_kbd_lock);
    if (!g_have_pending) g_have_pending = read_key(&g_pending, false);
    if (g_have_pending) return 0;
    // Taken by another reader meanwhile: nothing waits now.  At the end of
    // the input there never will be.
    return (p.revents & (POLLHUP | POLLERR)) != 0 ? uint16_t{kKbdError} : uint16_t{PLAT_ERROR_TIMEOUT};
}

// A line of at most length->size characters, without its end; the carriage
// return that ended it is stored after the characters when there is room.
PLAT_EXPORT uint16_t KbdStringIn(char *buffer, plat_stringinbuf *length, uint16_t wait, uint16_t hkbd) {
    if (hkbd != 0) return kKbdInvalidHandle;
    if (buffer == nullptr || length == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    (void)wait;  // a line is always waited for
    UnboundedLock lock(g_kbd_lock);
    uint16_t n = 0;
    if (g_have_pending && length->size > 0) {
        g_have_pending = false;
        if (g_pending.ch != '\r' && g_pending.ch != '\n') buffer[n++] = static_cast<char>(g_pending.ch);
        else {
            length->length_in = 0;
            buffer[0] = '\r';
            return 0;
        }
    }
    bool convert = terminal_converts(0);
    while (n < length->size) {
        char c;
        ssize_t r = read(0, &c, 1);
        if (r < 0 && errno == EINTR) {
            // A signal (Ctrl-C) ends the wait: the caller decides whether
            // to read on.
            length->length_in = n;
            return PLAT_ERROR_INTERRUPT;
        }
        if (r <= 0) break;
        if (c == '\n' || c == '\r') {
            if (n < length->size) buffer[n] = '\r';
            length->length_in = n;
            return 0;
        }
        auto byte = static_cast<unsigned char>(c);
        if (convert && byte >= 0x80) {
            // A character of the terminal's UTF-8: its byte in the code page.
            unsigned char seq[4] = {byte};
            int want = utf8_sequence_length(byte);
            int got = 1;
            while (got < want && read(0, &seq[got], 1) == 1) ++got;
            c = static_cast<char>(terminal_byte_of(utf8_decode(seq, got)));
        }
        buffer[n++] = c;
    }
    length->length_in = n;
    return 0;
}
