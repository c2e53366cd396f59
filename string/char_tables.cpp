// The C-locale character tables of the string functions and the seam that
// the locale subsystem redirects (see char_tables.h).
#include "string/char_tables.h"

#include "runtime/runtime_data.h"

namespace vrx {

namespace {

// Computes the C locale's class and case tables at compile time and offers them, with the
// conversion and wide-character functions, through string_locale. c_mask gives the classes of one
// character, make_tables lays them out shifted by one entry, and the public pointers undo the
// shift. Lead bytes are the exception: is_lead_byte reads them from runtime_globals at each call,
// and c_locale_mbrtowc relies on it to tell one-byte from two-byte characters.
constexpr std::uint16_t c_mask(int c) {
    if (c < 0 || c > 127) return 0;
    // Tested ahead of the control range below, which would match the tab too and lose its space
    // and blank classes.
    if (c == 9) return kCtCntrl | kCtSpace | kCtBlank;
    if (c >= 10 && c <= 13) return kCtCntrl | kCtSpace;
    if (c < 32 || c == 127) return kCtCntrl;
    if (c == 32) return kCtSpace | kCtBlank | kCtPrint | kCtSpaceChar;
    if (c >= '0' && c <= '9') return kCtDigit | kCtXdigit | kCtAlnum | kCtGraph | kCtPrint;
    if (c >= 'A' && c <= 'Z')
        return kCtUpper | kCtAlpha | kCtAlnum | kCtGraph | kCtPrint | (c <= 'F' ? kCtXdigit : 0);
    if (c >= 'a' && c <= 'z')
        return kCtLower | kCtAlpha | kCtAlnum | kCtGraph | kCtPrint | (c <= 'f' ? kCtXdigit : 0);
    return kCtPunct | kCtGraph | kCtPrint;
}

// Each table has 257 entries, for the indexes -1 to 255, so that an end-of-file value of -1 can be
// looked up without a test.
struct Tables {
    std::uint16_t ctype[257];
    std::int16_t upper[257];
    std::int16_t lower[257];
};

constexpr Tables make_tables() {
    Tables t{};
    t.ctype[0] = 0;
    // The entry for -1 maps to itself and belongs to no class.
    t.upper[0] = -1;
    t.lower[0] = -1;
    for (int c = 0; c < 256; ++c) {
        t.ctype[c + 1] = c_mask(c);
        t.upper[c + 1] = static_cast<std::int16_t>(c >= 'a' && c <= 'z' ? c - 32 : c);
        t.lower[c + 1] = static_cast<std::int16_t>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    return t;
}

constexpr Tables tables = make_tables();

// Three tables of 257 two-byte entries, with no padding between them.
static_assert(sizeof(Tables) == 1542);
static_assert(tables.ctype[1 + ' '] == 0x140c);
static_assert(tables.ctype[1 + 'a'] == 0x0f41 && tables.ctype[1 + 'Z'] == 0x0f80);
static_assert(tables.ctype[1 + '7'] == 0x0e03 && tables.ctype[1 + '\t'] == 0x1028);

const int c_mb_cur_max = 1;

}  // namespace

const std::uint16_t *const c_locale_ctype = tables.ctype + 1;
const std::int16_t *const c_locale_toupper = tables.upper + 1;
const std::int16_t *const c_locale_tolower = tables.lower + 1;

bool is_lead_byte(unsigned char c) {
    const std::uint8_t *ranges = runtime_globals.lead_bytes;
    if (ranges == nullptr) return false;
    for (int i = 0; i < 16; i += 2) {
        // The table holds pairs of lowest and highest lead byte; a zero in either place ends it
        // before the eighth pair.
        if (ranges[i] == 0 || ranges[i + 1] == 0) break;
        if (ranges[i] <= c && c <= ranges[i + 1]) return true;
    }
    return false;
}

std::size_t c_locale_mbrtowc(char16_t *wc, const char *s, std::size_t n, std::uint16_t *state) {
    if (n == 0) return kMbIncomplete;
    auto b = static_cast<unsigned char>(s[0]);
    // A lead byte left by an earlier call is completed here: 0x81 in the state and 0x40 now give
    // 0x8140. The result is 1 because only the second byte was taken from this input.
    if (*state != 0) {
        // The state keeps its lead byte on this path; compare_characters clears its own before
        // going on.
        if (b == 0) return kMbInvalid;
        if (wc != nullptr) *wc = static_cast<char16_t>(*state << 8 | b);
        *state = 0;
        return 1;
    }
    if (is_lead_byte(b)) {
        // The lead byte is the last one available, so it is kept in the state and the next call
        // must begin with the byte after it.
        if (n < 2) {
            *state = b;
            return kMbIncomplete;
        }
        auto t = static_cast<unsigned char>(s[1]);
        if (t == 0) return kMbInvalid;
        if (wc != nullptr) *wc = static_cast<char16_t>(b << 8 | t);
        return 2;
    }
    if (wc != nullptr) *wc = b;
    return b == 0 ? 0 : 1;
}

char16_t c_locale_towlower(char16_t wc) {
    // The tables end at 255, so wider characters must not reach them and come back unchanged.
    return wc < 256 ? static_cast<char16_t>(c_locale_tolower[wc]) : wc;
}
bool c_locale_iswspace(char16_t wc) { return wc < 256 && (c_locale_ctype[wc] & kCtSpace) != 0; }
bool c_locale_iswdigit(char16_t wc) { return wc < 256 && (c_locale_ctype[wc] & kCtDigit) != 0; }
bool c_locale_iswalpha(char16_t wc) { return wc < 256 && (c_locale_ctype[wc] & kCtAlpha) != 0; }
bool c_locale_iswxdigit(char16_t wc) { return wc < 256 && (c_locale_ctype[wc] & kCtXdigit) != 0; }

// Holds the addresses of the table pointers, so users dereference twice, as atoi does with
// (*string_locale.c_ctype)[...]. With mb_cur_max at 1, stricmp and strnicmp compare byte by byte.
StringLocale string_locale = {
    &c_locale_ctype,    &c_locale_toupper,   &c_locale_tolower,  &c_mb_cur_max,
    &c_locale_ctype,    &c_locale_tolower,   c_locale_mbrtowc,   c_locale_towlower,
    c_locale_iswspace,  c_locale_iswdigit,   c_locale_iswalpha,  c_locale_iswxdigit,
};

}  // namespace vrx
