// The wide-character writing functions.
#include "runtime/exported_data.h"
#include "stdio/stdio_functions.h"
#include "stdio/stream_internal.h"

namespace vrx {

namespace {

// Turns each wide character into one or two bytes and sends them through stream_putc_unlocked. The
// stream lock is taken by the callers, so fputws holds it once for a whole string. The first write
// to an undecided stream sets its orientation, even if a later check fails.
unsigned putwc_unlocked(unsigned wc, FILE *f) {
    if (f->_orientation == 0) {
        f->_orientation = 1;
        stream_copy_lead_bytes(f);
    }
    // The stream's checks come before the character's.
    if (!stream_check_write(f)) return 0xFFFFFFFFu;
    int length = stream_wide_length(f, wc);
    if (length == 0) return 0xFFFFFFFFu;
    if (length == 2) {
        // High byte first: 0x8140 goes out as 0x81, then 0x40. If the first fails, the second is
        // not tried.
        bool ok = stream_putc_unlocked(static_cast<int>(wc >> 8), f) != kEof &&
                  stream_putc_unlocked(static_cast<int>(wc & 0xFF), f) != kEof;
        return ok ? wc : 0xFFFFFFFFu;
    }
    return stream_putc_unlocked(static_cast<int>(wc), f) == kEof ? 0xFFFFFFFFu : wc;
}

}  // namespace

unsigned fputwc(unsigned wc, FILE *f) {
    if (!stream_argument_ok(f)) return 0xFFFFFFFFu;
    LockGuard guard(stream_lock(f), FatalSite::kFputwcRelease);
    if (!guard.held()) return 0xFFFFFFFFu;
    return putwc_unlocked(wc, f);
}

unsigned putwc(unsigned wc, FILE *f) { return fputwc(wc, f); }

unsigned putwchar(unsigned wc) { return fputwc(wc, *xdata::stdout); }

int fputws(const char16_t *s, FILE *f) {
    if (!stream_argument_ok(f)) return -1;
    LockGuard guard(stream_lock(f), FatalSite::kFputwsRelease);
    if (!guard.held()) return -1;
    // Stops at the first failure; characters already passed on are not taken back.
    for (; *s != 0; ++s)
        if (putwc_unlocked(*s, f) == 0xFFFFFFFFu) return -1;
    return 0;
}

}  // namespace vrx
