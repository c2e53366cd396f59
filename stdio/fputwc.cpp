// The wide-character writing functions.
#include "runtime/exported_data.h"
#include "stdio/stdio_functions.h"
#include "stdio/stream_internal.h"

namespace vrx {

namespace {

unsigned putwc_unlocked(unsigned wc, FILE *f) {
    if (f->_orientation == 0) {
        f->_orientation = 1;
        stream_copy_lead_bytes(f);
    }
    // The stream's checks come before the character's.
    if (!stream_check_write(f)) return 0xFFFFFFFFu;
    bool double_byte = f->_lead_bytes[0] != 0 || f->_lead_bytes[1] != 0;
    if (wc > 255) {
        int high = static_cast<int>(wc >> 8);
        int low = static_cast<int>(wc & 0xFF);
        if (!double_byte || wc > 0xFFFF || !stream_is_lead_byte(f, high) || low == 0) {
            set_errno(kErrBadMultibyte);
            return 0xFFFFFFFFu;
        }
        if (stream_putc_unlocked(high, f) == kEof || stream_putc_unlocked(low, f) == kEof) return 0xFFFFFFFFu;
        return wc;
    }
    if (double_byte && stream_is_lead_byte(f, static_cast<int>(wc))) {
        set_errno(kErrBadMultibyte);
        return 0xFFFFFFFFu;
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
    for (; *s != 0; ++s)
        if (putwc_unlocked(*s, f) == 0xFFFFFFFFu) return -1;
    return 0;
}

}  // namespace vrx
