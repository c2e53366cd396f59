// wcsftime and _wcsftime_xpg: strftime for wide text.  The format is turned
// into multibyte text, formatted with strftime and the result turned back
// into wide characters.
#include "heap/heap.h"
#include "runtime/runtime_data.h"
#include "nls/char_tables.h"
#include "nls/ctype_functions.h"
#include "string/string_functions.h"
#include "time/time_functions.h"

namespace vrx {

namespace {

// errno when a working buffer cannot be allocated.
constexpr int kErrnoNoMemory = 13;
constexpr std::size_t kConversionFailed = static_cast<std::size_t>(-1);

std::size_t bytes_per_character() {
    // Room for a double-byte character even where the current maximum says
    // one: the buffers are only working space.
    int n = *string_locale.mb_cur_max;
    return n < 2 ? 2 : static_cast<std::size_t>(n);
}

}  // namespace

// Both conversions are the current locale's (wcstombs and mbstowcs of its
// character map), so the text is read and written in the code set of
// LC_CTYPE, as strftime's own output is.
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
    } else if (wcstombs(narrow_format, format, per * length + 1) != kConversionFailed &&
               strftime(narrow_result, per * max, narrow_format, tm) != 0) {
        std::size_t count = mbstowcs(ws, narrow_result, max);
        if (count != kConversionFailed && count < max) result = count;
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
    std::size_t result = 0;
    if (mbstowcs(wide, format, length + 1) != kConversionFailed) result = wcsftime(ws, max, wide, tm);
    free(wide);
    return result;
}

}  // namespace vrx
