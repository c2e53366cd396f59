// What tools/localec.py writes for one locale module: the data of a code
// page locale, read by module_runtime.cpp when the library calls the
// module's instantiate entry.  Byte tables address their entry of 0 and are
// valid from -1 (EOF) to 255; the two-level wide tables are null when the
// code page has no double-byte characters.
#ifndef VRX_TOOLS_LOCALE_MODULE_DATA_H
#define VRX_TOOLS_LOCALE_MODULE_DATA_H

#include <cstdint>

#include "nls/locale_object.h"

namespace vrx::module {

struct ModuleData {
    const char *codeset;  // "QMT-nnn"
    std::int32_t max_bytes;
    std::int32_t min_bytes;
    std::uint8_t lead_bytes[16];  // pairs of first and last lead byte, a zero pair
    std::uint16_t max_wc;
    const std::uint16_t *ctype;
    const std::int16_t *toupper;
    const std::int16_t *tolower;
    // The classes of the locale's own: class i is bit 16 + i of a wide mask
    // and bit i of _ctype_cmask (null without such classes).
    const std::uint16_t *cmask;
    std::uint32_t extra_class_count;
    const char *extra_classes[16];
    const std::uint8_t *ctype_index;
    const std::uint32_t *mask_blocks;
    const std::uint8_t *upper_index;
    const std::uint16_t *upper_blocks;
    const std::uint8_t *lower_index;
    const std::uint16_t *lower_blocks;
    // Items 2 to 45 of nl_langinfo: formats, AM/PM, day and month names.
    const char *time_names[kItemMonth + 12 - kItemDateTimeFormat];
    const char *radix;
    const char *thousands_sep;
    const char *grouping;
    const char *int_curr_symbol;
    const char *currency_symbol;
    const char *mon_decimal_point;
    const char *mon_thousands_sep;
    const char *mon_grouping;
    const char *positive_sign;
    const char *negative_sign;
    char values[8];      // int_frac_digits ... n_sign_posn
    char int_values[6];  // int_p_cs_precedes ... int_n_sign_posn
    const char *currency_text;
    const char *yes_expression;
    const char *no_expression;
};

// The locale variables of a module that registers a link block (built
// with VRX_MODULE_LINK_BLOCK, for the tests): the library writes them after
// every successful setlocale; the module's linked_values returns them.
struct LinkedValues {
    LocaleObject *locale;
    ClassificationObject *classification;
    CharmapObject *charmap;
    CollationObject *collation;
    MonetaryObject *monetary;
    NumericObject *numeric;
    TimeObject *time;
    ResponsesObject *responses;
    SyntaxObject *syntax;
    TimeZoneObject *time_zone;
    const std::uint16_t *ctype;
    const std::uint8_t *ctype_upperidx;
    const std::uint8_t *ctype_loweridx;
    const std::uint16_t *ctype_upper;
    const std::uint16_t *ctype_lower;
    const std::uint8_t *ctype_ctypeidx;
    const std::uint16_t *ctype_cmask;
    const std::uint32_t *ctype_mask;
    const std::int16_t *toupptbl;
    const std::int16_t *tolowtbl;
    int mb_cur_max;
};

// Defined by the generated source.
extern const ModuleData module_data;

}  // namespace vrx::module

#endif
