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
    // Only an undecided stream changes: one that fwide made byte-oriented keeps -1, and no ranges
    // are copied for it.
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
    // By now the lead byte has been consumed, and it is not pushed back on this failure.
    if (trail == kEof || trail == 0) {
        set_errno(kErrBadMultibyte);
        return kEof;
    }
    // Lead 0x81 and trail 0x40 give 0x8140.
    return lead * 256 + trail;
}

}  // namespace

bool stream_is_lead_byte(const FILE *f, int byte) {
    for (int i = 0; i < 16; i += 2) {
        int low = f->_lead_bytes[i];
        int high = f->_lead_bytes[i + 1];
        // The ranges are low and high pairs, at most eight; a pair of zeros ends them early.
        if (low == 0 && high == 0) break;
        if (byte >= low && byte <= high) return true;
    }
    return false;
}

int stream_wide_length(const FILE *f, unsigned wc) {
    // Accepts just what getwc_unlocked could read back. If 0x81 is a lead byte, 0x8140 is valid,
    // but 0x8100 is not, as its trail is zero, and neither is 0x81 alone, as it would be taken for
    // the first half of a pair.
    bool valid = wc > 255 ? wc <= 0xFFFF && stream_is_lead_byte(f, static_cast<int>(wc >> 8)) && (wc & 0xFF) != 0
                          : !stream_is_lead_byte(f, static_cast<int>(wc));
    if (!valid) {
        set_errno(kErrBadMultibyte);
        return 0;
    }
    return wc > 255 ? 2 : 1;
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
    // With n of 1 the loop never runs, and the result is an empty string without any read;
    // otherwise a count of 0 means that the first read failed.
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
    int length = stream_wide_length(f, wc);
    if (length == 0) return 0xFFFFFFFFu;
    if (length == 2) {
        // The trail byte goes back first, because the byte pushed last is read first and the lead
        // must come out ahead of it.
        if (stream_ungetc_unlocked(static_cast<int>(wc & 0xFF), f) == kEof) return 0xFFFFFFFFu;
        if (stream_ungetc_unlocked(static_cast<int>(wc >> 8), f) == kEof) {
            stream_getc_unlocked(f);  // takes the first one back
            return 0xFFFFFFFFu;
        }
        return wc;
    }
    return stream_ungetc_unlocked(static_cast<int>(wc), f) == kEof ? 0xFFFFFFFFu : wc;
}

int fwide(FILE *f, int mode) {
    if (!stream_argument_ok(f)) return 0;
    LockGuard guard(stream_lock(f), FatalSite::kFwideRelease);
    if (!guard.held()) return 0;
    // Orientation is set once: a negative mode on a wide stream changes nothing and returns 1, and
    // mode 0 only asks.
    if (mode > 0)
        orient_wide(f);
    else if (mode < 0 && f->_orientation == 0)
        f->_orientation = -1;
    return f->_orientation;
}

}  // namespace vrx
