// wcsftime and _wcsftime_xpg: strftime for wide text.  The format is turned
// into multibyte text, formatted with strftime and the result turned back
// into wide characters.
#include "heap/heap.h"
#include "runtime/runtime_data.h"
#include "nls/char_tables.h"
#include "string/string_functions.h"
#include "time/time_functions.h"

namespace vrx {

namespace {

// errno when a working buffer cannot be allocated.
constexpr int kErrnoNoMemory = 13;

std::size_t bytes_per_character() {
    // A double-byte character of the process code page takes two bytes even
    // where the current maximum says one.
    int n = *string_locale.mb_cur_max;
    return n < 2 ? 2 : static_cast<std::size_t>(n);
}

// One wide character as multibyte text of the current code set; false if
// it has none.
bool wide_to_multibyte(char16_t wc, char *out, std::size_t *n) {
    if (wc < 0x100) {
        out[0] = static_cast<char>(wc);
        *n = 1;
        return true;
    }
    auto lead = static_cast<unsigned char>(wc >> 8);
    auto trail = static_cast<unsigned char>(wc & 0xFF);
    if (!is_lead_byte(lead) || trail == 0) return false;
    out[0] = static_cast<char>(lead);
    out[1] = static_cast<char>(trail);
    *n = 2;
    return true;
}

// Multibyte text (terminated) into at most `room` wide characters;
// returns the count, or `room` + 1 when it does not fit or cannot be read.
std::size_t multibyte_to_wide(const char *s, char16_t *out, std::size_t room) {
    std::size_t count = 0;
    std::uint16_t state = 0;
    while (*s != '\0') {
        char16_t wc = 0;
        std::size_t n = string_locale.mbrtowc(&wc, s, 2, &state);
        if (n == kMbInvalid || n == kMbIncomplete || n == 0) return room + 1;
        if (count == room) return room + 1;
        out[count++] = wc;
        s += n;
    }
    return count;
}

}  // namespace

std::size_t wcsftime(char16_t *ws, std::size_t max, const char16_t *format, const Tm *tm) {
    if (ws == nullptr || format == nullptr || tm == nullptr || max == 0) return 0;
    std::size_t per = bytes_per_character();
    std::size_t length = wcslen(format);
    if (length > (static_cast<std::size_t>(-1) - 1) / per || max > static_cast<std::size_t>(-1) / per) {
        set_errno(kErrnoNoMemory);
        return 0;
    }
    char *narrow_format = static_cast<char *>(malloc(per * length + 1));
    char *narrow_result = static_cast<char *>(malloc(per * max));
    std::size_t result = 0;
    if (narrow_format == nullptr || narrow_result == nullptr) {
        set_errno(kErrnoNoMemory);
    } else {
        std::size_t n = 0;
        bool converted = true;
        for (std::size_t i = 0; i < length && converted; ++i) {
            std::size_t used = 0;
            converted = wide_to_multibyte(format[i], narrow_format + n, &used);
            n += used;
        }
        narrow_format[n] = '\0';
        if (converted && strftime(narrow_result, per * max, narrow_format, tm) != 0) {
            std::size_t count = multibyte_to_wide(narrow_result, ws, max);
            if (count < max) {
                ws[count] = 0;
                result = count;
            }
        }
    }
    free(narrow_format);
    free(narrow_result);
    return result;
}

std::size_t _wcsftime_xpg(char16_t *ws, std::size_t max, const char *format, const Tm *tm) {
    if (format == nullptr) return 0;
    std::size_t length = strlen(format);
    // At most one wide character per byte, and the terminator.
    auto *wide = static_cast<char16_t *>(malloc((length + 1) * sizeof(char16_t)));
    if (wide == nullptr) {
        set_errno(kErrnoNoMemory);
        return 0;
    }
    std::size_t count = multibyte_to_wide(format, wide, length);
    std::size_t result = 0;
    if (count <= length) {
        wide[count] = 0;
        result = wcsftime(ws, max, wide, tm);
    }
    free(wide);
    return result;
}

}  // namespace vrx
