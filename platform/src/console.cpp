// The console: VioWrtTTY writes to descriptor 1; the keyboard entries read
// descriptor 0, in raw mode while they read when it is a terminal.  Keys that
// a terminal sends as escape sequences (arrows, Home, End, Insert, Delete,
// Page Up/Down, F1-F4) come back as character 0 with the scan code of the
// key; other characters carry the scan codes of a few keys (Enter, Esc,
// Backspace, Tab, blank) and 0 otherwise.
#include <errno.h>
#include <poll.h>
#include <string.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include "internal.h"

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

struct RawMode {
    bool active = false;
    RawMode() {
        if (!isatty(0) || tcgetattr(0, &g_saved_terminal) != 0) return;
        struct termios raw = g_saved_terminal;
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        // Marked before the change and cleared after the change back, so a
        // stop between the two always finds the mark.
        __atomic_store_n(&g_raw_active, 1, __ATOMIC_SEQ_CST);
        active = tcsetattr(0, TCSANOW, &raw) == 0;
        if (!active) __atomic_store_n(&g_raw_active, 0, __ATOMIC_SEQ_CST);
    }
    ~RawMode() {
        if (!active) return;
        tcsetattr(0, TCSANOW, &g_saved_terminal);
        __atomic_store_n(&g_raw_active, 0, __ATOMIC_SEQ_CST);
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

// The scan code of an escape sequence's final part, 0 when unknown.
uint8_t scan_of_sequence(const unsigned char *s, int n) {
    if (n >= 2 && (s[0] == '[' || s[0] == 'O')) {
        switch (s[n - 1]) {
        case 'A': return 0x48;
        case 'B': return 0x50;
        case 'C': return 0x4D;
        case 'D': return 0x4B;
        case 'H': return 0x47;
        case 'F': return 0x4F;
        case 'P': return 0x3B;
        case 'Q': return 0x3C;
        case 'R': return 0x3D;
        case 'S': return 0x3E;
        case '~':
            if (n >= 3) switch (s[1]) {
                case '1': return 0x47;
                case '2': return 0x52;
                case '3': return 0x53;
                case '4': return 0x4F;
                case '5': return 0x49;
                case '6': return 0x51;
                default: return 0;
                }
            return 0;
        default: return 0;
        }
    }
    return 0;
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
            if (n >= 2 && ((seq[n - 1] >= 'A' && seq[n - 1] <= 'Z') || seq[n - 1] == '~')) break;
        }
        uint8_t scan = scan_of_sequence(seq, n);
        if (scan != 0) {
            key->ch = 0;
            key->scan = scan;
        }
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
    size_t done = 0;
    while (done < length) {
        ssize_t n = write(1, text + done, length - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return static_cast<uint16_t>(n < 0 ? rc_from_errno(errno) : plat_rc(PLAT_ERROR_DISK_FULL));
        done += static_cast<size_t>(n);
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
    while (n < length->size) {
        char c;
        ssize_t r = read(0, &c, 1);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        if (c == '\n' || c == '\r') {
            if (n < length->size) buffer[n] = '\r';
            length->length_in = n;
            return 0;
        }
        buffer[n++] = c;
    }
    length->length_in = n;
    return 0;
}
