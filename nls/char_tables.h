// The character data the string functions read: classification masks, case
// maps, MB_CUR_MAX and the wide-character methods of the current locale, and
// the C-locale tables that digit recognition uses.
//
// The string functions reach all of it through string_locale.  Before
// start-up it points at the C-locale tables; nls_build_character_tables
// redirects the fields to the exported table pointers (_ctype, _toupptbl,
// _tolowtbl, _mb_cur_max) and to the methods of the current locale.  Each
// field is read at every call, never copied.
#ifndef VRX_NLS_CHAR_TABLES_H
#define VRX_NLS_CHAR_TABLES_H

#include <cstddef>
#include <cstdint>

#include "runtime/exported_data.h"

namespace vrx {

// Bits of the 16-bit classification masks.
enum : std::uint16_t {
    kCtXdigit = 0x0001,
    kCtDigit = 0x0002,
    kCtSpaceChar = 0x0004,
    kCtSpace = 0x0008,
    kCtPunct = 0x0010,
    kCtCntrl = 0x0020,
    kCtLower = 0x0040,
    kCtUpper = 0x0080,
    kCtAlpha = 0x0100,
    kCtGraph = 0x0200,
    kCtPrint = 0x0400,
    kCtAlnum = 0x0800,
    kCtBlank = 0x1000,
};

// Results of mbrtowc beyond a count of bytes.
inline constexpr std::size_t kMbInvalid = static_cast<std::size_t>(-1);
inline constexpr std::size_t kMbIncomplete = static_cast<std::size_t>(-2);

struct StringLocale {
    // Each points at a table pointer that addresses entry 0 of a table valid
    // from -1 to 255.
    const std::uint16_t *const *ctype;
    const std::int16_t *const *toupper;
    const std::int16_t *const *tolower;
    const int *mb_cur_max;
    // The C-locale tables (never change after start-up).
    const std::uint16_t *const *c_ctype;
    const std::int16_t *const *c_tolower;
    // Wide-character methods of the current locale.
    std::size_t (*mbrtowc)(char16_t *wc, const char *s, std::size_t n, std::uint16_t *state);
    char16_t (*towlower)(char16_t wc);
    bool (*iswspace)(char16_t wc);
    bool (*iswdigit)(char16_t wc);
    bool (*iswalpha)(char16_t wc);
    bool (*iswxdigit)(char16_t wc);
};

extern StringLocale string_locale;

// The three C-locale tables, each of 257 entries for -1 to 255.  They never
// change; setlocale to "C" points the exported pointers back at them.
struct CLocaleTables {
    std::uint16_t ctype[257];
    std::int16_t upper[257];
    std::int16_t lower[257];
};
static_assert(sizeof(CLocaleTables) == 1542);
constexpr std::uint16_t c_locale_mask(int c) {
    if (c < 0 || c > 127) return 0;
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

constexpr CLocaleTables make_c_locale_tables() {
    CLocaleTables t{};
    t.ctype[0] = 0;
    t.upper[0] = -1;
    t.lower[0] = -1;
    for (int c = 0; c < 256; ++c) {
        t.ctype[c + 1] = c_locale_mask(c);
        t.upper[c + 1] = static_cast<std::int16_t>(c >= 'a' && c <= 'z' ? c - 32 : c);
        t.lower[c + 1] = static_cast<std::int16_t>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    return t;
}

inline constexpr CLocaleTables c_locale_tables = make_c_locale_tables();

// The C-locale tables and methods string_locale starts with.
extern const std::uint16_t *const _c_ctype;
extern const std::int16_t *const _c_toupptbl;
extern const std::int16_t *const _c_tolowtbl;
std::size_t c_locale_mbrtowc(char16_t *wc, const char *s, std::size_t n, std::uint16_t *state);
char16_t c_locale_towlower(char16_t wc);
bool c_locale_iswspace(char16_t wc);
bool c_locale_iswdigit(char16_t wc);
bool c_locale_iswalpha(char16_t wc);
bool c_locale_iswxdigit(char16_t wc);
// The lead-byte test over the process's double-byte ranges (pairs of first
// and last lead byte, ended by a zero pair).  A missing list means no lead
// bytes.
bool is_lead_byte(unsigned char c);

inline std::uint16_t ctype_of(unsigned char c) { return (*string_locale.ctype)[c]; }
inline unsigned char lower_of(unsigned char c) {
    return static_cast<unsigned char>((*string_locale.tolower)[c]);
}
inline unsigned char upper_of(unsigned char c) {
    return static_cast<unsigned char>((*string_locale.toupper)[c]);
}

}  // namespace vrx


// The classification and case tables of the current locale and MB_CUR_MAX
// (nls/exported_data.cpp): each byte table pointer addresses the entry of 0
// of a table valid from -1 (EOF) to 255; the wide tables are null where the
// locale has none.  setlocale rewrites them all.
VRX_DECLARE_EXPORTED_DATA(const std::uint16_t *, _ctype);
VRX_DECLARE_EXPORTED_DATA(const std::int16_t *, _toupptbl);
VRX_DECLARE_EXPORTED_DATA(const std::int16_t *, _tolowtbl);
VRX_DECLARE_EXPORTED_DATA(const std::uint16_t *, _ctype_cmask);
VRX_DECLARE_EXPORTED_DATA(const std::uint8_t *, _ctype_ctypeidx);
VRX_DECLARE_EXPORTED_DATA(const std::uint32_t *, _ctype_mask);
VRX_DECLARE_EXPORTED_DATA(const std::uint8_t *, _ctype_upperidx);
VRX_DECLARE_EXPORTED_DATA(const std::uint16_t *, _ctype_upper);
VRX_DECLARE_EXPORTED_DATA(const std::uint8_t *, _ctype_loweridx);
VRX_DECLARE_EXPORTED_DATA(const std::uint16_t *, _ctype_lower);
VRX_DECLARE_EXPORTED_DATA(int, _mb_cur_max);

#endif
