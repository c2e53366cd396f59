// The C-locale character tables and the seam through which the string
// functions read the current locale (see char_tables.h).
#include "nls/char_tables.h"

#include "nls/code_page_methods.h"
#include "runtime/runtime_data.h"

namespace vrx {

namespace {

// Before start-up (the string functions may run in constructors of
// programs' shared objects): the C locale's value.
const int c_mb_cur_max = 2;

}  // namespace

// 0x1000 blank + 0x0400 print + 0x0008 space + 0x0004 space character.
static_assert(c_locale_tables.ctype[1 + ' '] == 0x140c);
// 'a' has the hexadecimal bit 0x0001 and 'Z' does not, as only the letters up to F are digits.
static_assert(c_locale_tables.ctype[1 + 'a'] == 0x0f41 && c_locale_tables.ctype[1 + 'Z'] == 0x0f80);
static_assert(c_locale_tables.ctype[1 + '7'] == 0x0e03 && c_locale_tables.ctype[1 + '\t'] == 0x1028);
// Entry 0 is EOF: it is in no class, and the case map returns it as -1. Bytes above 127 have no
// class and map to themselves.
static_assert(c_locale_tables.ctype[0] == 0 && c_locale_tables.ctype[1 + 0x80] == 0);
static_assert(c_locale_tables.upper[0] == -1 && c_locale_tables.upper[1 + 'q'] == 'Q' &&
              c_locale_tables.upper[1 + 0xe4] == 0xe4 && c_locale_tables.lower[1 + 'Q'] == 'q');

// Moved one entry in, so that both -1 and 0 to 255 are valid indexes.
const std::uint16_t *const _c_ctype = c_locale_tables.ctype + 1;
const std::int16_t *const _c_toupptbl = c_locale_tables.upper + 1;
const std::int16_t *const _c_tolowtbl = c_locale_tables.lower + 1;

bool is_lead_byte(unsigned char c) { return is_lead_byte_in(runtime_globals.lead_bytes, c); }

const std::uint8_t *code_page_lead_bytes() { return runtime_globals.lead_bytes; }

// *state is 0 or a lead byte left over from an earlier call. If 0x81 is a lead byte, a call with
// it alone stores it and returns kMbIncomplete; a next call with 0x40 yields 0x8140.
std::size_t c_locale_mbrtowc(char16_t *wc, const char *s, std::size_t n, std::uint16_t *state) {
    if (n == 0) return kMbIncomplete;
    auto b = static_cast<unsigned char>(s[0]);
    if (*state != 0) {
        if (b == 0) return kMbInvalid;
        if (wc != nullptr) *wc = static_cast<char16_t>(*state << 8 | b);
        *state = 0;
        // Counts only the byte taken in this call, not the stored lead byte.
        return 1;
    }
    if (is_lead_byte(b)) {
        if (n < 2) {
            *state = b;
            return kMbIncomplete;
        }
        auto t = static_cast<unsigned char>(s[1]);
        // A terminator is never taken as a trail byte, since the caller would then read past the
        // end of the string.
        if (t == 0) return kMbInvalid;
        if (wc != nullptr) *wc = static_cast<char16_t>(b << 8 | t);
        return 2;
    }
    if (wc != nullptr) *wc = b;
    return b == 0 ? 0 : 1;
}

// The tables end at 255; wider characters are returned unchanged.
char16_t c_locale_towlower(char16_t wc) {
    return wc < 256 ? static_cast<char16_t>(_c_tolowtbl[wc]) : wc;
}
bool c_locale_iswspace(char16_t wc) { return wc < 256 && (_c_ctype[wc] & kCtSpace) != 0; }
bool c_locale_iswdigit(char16_t wc) { return wc < 256 && (_c_ctype[wc] & kCtDigit) != 0; }
bool c_locale_iswalpha(char16_t wc) { return wc < 256 && (_c_ctype[wc] & kCtAlpha) != 0; }
bool c_locale_iswxdigit(char16_t wc) { return wc < 256 && (_c_ctype[wc] & kCtXdigit) != 0; }

// Holds addresses of table pointers, so a change of such a pointer is seen at the next read.
StringLocale string_locale = {
    &_c_ctype,    &_c_toupptbl,   &_c_tolowtbl,  &c_mb_cur_max,
    &_c_ctype,    &_c_tolowtbl,   c_locale_mbrtowc,   c_locale_towlower,
    c_locale_iswspace,  c_locale_iswdigit,   c_locale_iswalpha,  c_locale_iswxdigit,
};

}  // namespace vrx
