// The wide-character reading functions: a wide character on a stream is a
// single byte, or a lead byte (of the stream's lead-byte ranges) times 256
// plus its trail byte.
#include "runtime/exported_data.h"
#include "stdio/stdio_functions.h"
#include "stdio/stream_internal.h"

namespace vrx {

namespace {

// Wide orientation; the lead-byte ranges are copied at that moment.
void orient_wide(FILE *f) {
    if (f->_orientation == 0) {
        f->_orientation = 1;
        stream_copy_lead_bytes(f);
    }
}

int getwc_unlocked(FILE *f) {
    orient_wide(f);
    int lead = stream_getc_unlocked(f);
    if (lead == kEof) return kEof;
    if (!stream_is_lead_byte(f, lead)) return lead;
    int trail = stream_getc_unlocked(f);
    if (trail == kEof || trail == 0) {
        set_errno(kErrBadMultibyte);
        return kEof;
    }
    return lead * 256 + trail;
}

}  // namespace

bool stream_is_lead_byte(const FILE *f, int byte) {
    for (int i = 0; i < 16; i += 2) {
        int low = f->_lead_bytes[i];
        int high = f->_lead_bytes[i + 1];
        if (low == 0 && high == 0) break;
        if (byte >= low && byte <= high) return true;
    }
    return false;
}

unsigned fgetwc(FILE *f) {
    if (!stream_argument_ok(f)) return 0xFFFFFFFFu;
    LockGuard guard(stream_lock(f), FatalSite::kFgetwcRelease);
    if (!guard.held()) return 0xFFFFFFFFu;
    return static_cast<unsigned>(getwc_unlocked(f));
}

unsigned getwc(FILE *f) { return fgetwc(f); }

unsigned getwchar() { return fgetwc(*xdata::stdin); }

char16_t *fgetws(char16_t *s, int n, FILE *f) {
    if (!stream_argument_ok(f)) return nullptr;
    LockGuard guard(stream_lock(f), FatalSite::kFgetwsRelease);
    if (!guard.held()) return nullptr;
    if (n <= 0) {
        f->_status |= kStatusError;
        return nullptr;
    }
    int count = 0;
    while (count < n - 1) {
        int c = getwc_unlocked(f);
        if (c == kEof) break;
        s[count++] = static_cast<char16_t>(c);
        if (c == '\n') break;
    }
    if (count == 0 && n > 1) return nullptr;
    s[count] = 0;
    return s;
}

unsigned ungetwc(unsigned wc, FILE *f) {
    if (!stream_argument_ok(f)) return 0xFFFFFFFFu;
    if (wc == 0xFFFFFFFFu) {
        set_errno(kErrPushbackEof);
        return 0xFFFFFFFFu;
    }
    LockGuard guard(stream_lock(f), FatalSite::kUngetwcRelease);
    if (!guard.held()) return 0xFFFFFFFFu;
    orient_wide(f);
    bool double_byte = f->_lead_bytes[0] != 0 || f->_lead_bytes[1] != 0;
    if (wc > 255) {
        int high = static_cast<int>(wc >> 8);
        int low = static_cast<int>(wc & 0xFF);
        if (!double_byte || wc > 0xFFFF || !stream_is_lead_byte(f, high) || low == 0) {
            set_errno(kErrBadMultibyte);
            return 0xFFFFFFFFu;
        }
        if (stream_ungetc_unlocked(low, f) == kEof) return 0xFFFFFFFFu;
        if (stream_ungetc_unlocked(high, f) == kEof) {
            stream_getc_unlocked(f);  // takes the first one back
            return 0xFFFFFFFFu;
        }
        return wc;
    }
    if (double_byte && stream_is_lead_byte(f, static_cast<int>(wc))) {
        set_errno(kErrBadMultibyte);
        return 0xFFFFFFFFu;
    }
    return stream_ungetc_unlocked(static_cast<int>(wc), f) == kEof ? 0xFFFFFFFFu : wc;
}

int fwide(FILE *f, int mode) {
    if (!stream_argument_ok(f)) return 0;
    LockGuard guard(stream_lock(f), FatalSite::kFwideRelease);
    if (!guard.held()) return 0;
    if (mode > 0)
        orient_wide(f);
    else if (mode < 0 && f->_orientation == 0)
        f->_orientation = -1;
    return f->_orientation;
}

}  // namespace vrx
