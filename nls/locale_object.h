// The locale object and its nine category objects.
//
// These records are the binary interface between the library and locale
// modules (.LCL files, tools/localec.py): a module's `instantiate` entry
// returns a LocaleObject whose category objects have exactly these layouts.
// Every method takes the object it was read from as its first argument.
// A method slot a module leaves null is a method the module does not
// provide: the dispatchers then use the C locale's entry (the modules of
// tools/localec.py leave collation, regular expressions, strfmon, the time
// methods and _rpmatch null).
// Fields after the ones the library reads (the time names, the monetary
// conventions) follow the layout the library's locale compiler writes, and
// the library's own composition reads them from there.
#ifndef VRX_NLS_LOCALE_OBJECT_H
#define VRX_NLS_LOCALE_OBJECT_H

#include <cstddef>
#include <cstdint>

#include "include/_vrx/locale_records.h"
#include "runtime/runtime_records.h"
#include "time/time_items.h"
#include "time/time_zone.h"

namespace vrx {

// Stored as a little-endian 16-bit value: low byte 0x43, 'C', comes first in memory, then 0x4C,
// 'L'.
inline constexpr std::uint16_t kLocaleMagic = 0x4C43;  // the bytes 'C', 'L'
inline constexpr std::uint32_t kLocaleVersion = 0x00040000;

// These numbers are stored in the headers of module objects, so renumbering one breaks modules
// already built. The underlying type matches the width of ObjectHeader::type.
enum LocaleObjectType : std::uint16_t {
    kTypeLocale = 2,
    kTypeCharmap = 3,
    kTypeClassification = 4,
    kTypeCollation = 5,
    kTypeNumeric = 6,
    kTypeMonetary = 7,
    kTypeTime = 8,
    kTypeResponses = 9,
    kTypeSyntax = 10,
    kTypeTimeZone = 11,
};

// Stands first in every object, so the type and magic can be read through an untyped pointer
// before the rest of the layout is relied on.
struct ObjectHeader {
    std::uint16_t type;
    std::uint16_t magic;
    std::uint32_t version;
    std::uint32_t reserved;
};
// The checks on this and the records below fix byte offsets for 4-byte pointers. A target with
// wider pointers fails to compile here instead of misreading a module.
static_assert(sizeof(ObjectHeader) == 12 && offsetof(ObjectHeader, magic) == 2 &&
              offsetof(ObjectHeader, version) == 4 && offsetof(ObjectHeader, reserved) == 8);

// The conventions record of localeconv (the public struct lconv).
using Conventions = ::__vrx_lconv;
// Ten pointers fill bytes 0 to 39, eight chars 40 to 47, four pointers 48 to 63 and the last eight
// bytes 64 to 71.
static_assert(sizeof(Conventions) == 72);
static_assert(offsetof(Conventions, negative_sign) == 36 && offsetof(Conventions, int_frac_digits) == 40 &&
              offsetof(Conventions, n_sign_posn) == 47 && offsetof(Conventions, left_parenthesis) == 48 &&
              offsetof(Conventions, credit_sign) == 60 && offsetof(Conventions, int_p_cs_precedes) == 64);

// One more than the highest item, 50, so that the item number indexes the table directly. Slot 0
// has no name in the enumeration.
inline constexpr int kLocaleItems = 51;

// nl_langinfo items.
enum LangInfoItem {
    kItemCodeset = 1,
    kItemDateTimeFormat = 2,
    kItemDateFormat = 3,
    kItemTimeFormat = 4,
    kItemTimeFormat12 = 5,
    kItemAm = 6,
    kItemPm = 7,
    // Day and month items are the first of a run, and the others are reached by adding to it:
    // abbreviated days take 8 to 14, full days 15 to 21, abbreviated months 22 to 33 and full
    // months 34 to 45. The last abbreviated month is 22 + 11 = 33.
    kItemAbbrevDay = 8,
    kItemDay = 15,
    kItemAbbrevMonth = 22,
    kItemMonth = 34,
    // From here on the texts come from outside the time data, whose items end at 45.
    kItemRadix = 46,
    kItemThousands = 47,
    kItemYesExpression = 48,
    kItemNoExpression = 49,
    kItemCurrency = 50,
};

// Declared ahead because LocaleObject points to these before their layouts appear, and their
// method types name them too. TimeZoneObject comes from time/time_zone.h.
struct CharmapObject;
struct ClassificationObject;
struct CollationObject;
struct NumericObject;
struct MonetaryObject;
struct TimeObject;
struct ResponsesObject;
struct SyntaxObject;

// The root that an instantiate entry returns: two query methods, the tables they answer from, and
// one pointer for each category object. The query methods read items and conventions without
// filling them, so both have to be composed before the first call.
struct LocaleObject {
    ObjectHeader header;
    char *(*nl_langinfo)(LocaleObject *self, int item);
    Conventions *(*localeconv)(LocaleObject *self);
    void (*init)(LocaleObject *self);
    std::uint32_t data;
    // Takes 51 * 4 = 204 bytes, from 28 to 231. Raising kLocaleItems would therefore move
    // conventions and every category pointer after it.
    char *items[kLocaleItems];
    // The code page localeconv returns this very pointer, so its callers share one record and see
    // later changes to it.
    Conventions *conventions;
    // The category pointers don't follow the order of the type numbers: collation (5) stands
    // before classification (4), and monetary (7) before numeric (6). Go by field name, not by a
    // type used as an index.
    CharmapObject *charmap;
    CollationObject *collation;
    ClassificationObject *classification;
    MonetaryObject *monetary;
    NumericObject *numeric;
    ResponsesObject *responses;
    TimeObject *time;
    TimeZoneObject *time_zone;
    SyntaxObject *syntax;
};
static_assert(offsetof(LocaleObject, nl_langinfo) == 12 && offsetof(LocaleObject, localeconv) == 16 &&
              offsetof(LocaleObject, init) == 20 && offsetof(LocaleObject, data) == 24 &&
              offsetof(LocaleObject, items) == 28 && offsetof(LocaleObject, conventions) == 232 &&
              offsetof(LocaleObject, charmap) == 236 && offsetof(LocaleObject, collation) == 240 &&
              offsetof(LocaleObject, classification) == 244 && offsetof(LocaleObject, monetary) == 248 &&
              offsetof(LocaleObject, numeric) == 252 && offsetof(LocaleObject, responses) == 256 &&
              offsetof(LocaleObject, time) == 260 && offsetof(LocaleObject, time_zone) == 264 &&
              offsetof(LocaleObject, syntax) == 268 && sizeof(LocaleObject) == 272);

// The conversion state: 0, or the lead byte of an incomplete character.
using MbState = std::uint16_t;

// Conversion methods first, then the data that describes the code set. The fifteen method pointers
// fill bytes 12 to 71, so a new method can't be inserted among them without moving init and
// everything behind it.
struct CharmapObject {
    ObjectHeader header;
    int (*mbtowc)(CharmapObject *self, char16_t *pwc, const char *s, std::size_t n);
    std::size_t (*mbstowcs)(CharmapObject *self, char16_t *pwcs, const char *s, std::size_t n);
    int (*wctomb)(CharmapObject *self, char *s, char16_t wc);
    std::size_t (*wcstombs)(CharmapObject *self, char *s, const char16_t *pwcs, std::size_t n);
    int (*mblen)(CharmapObject *self, const char *s, std::size_t n);
    int (*wcswidth)(CharmapObject *self, const char16_t *pwcs, std::size_t n);
    int (*wcwidth)(CharmapObject *self, std::uint32_t wc);
    int (*csid)(CharmapObject *self, const char *s);
    int (*wcsid)(CharmapObject *self, char16_t wc);
    int (*mbsinit)(CharmapObject *self, const MbState *ps);
    // The restartable conversions take an err pointer as well as the state, which gives them a
    // place for an error number such as kErrnoIllegalSequence; the plain ones above have no such
    // argument.
    std::size_t (*mbrlen)(CharmapObject *self, const char *s, std::size_t n, MbState *ps, int *err);
    std::size_t (*mbrtowc)(CharmapObject *self, char16_t *pwc, const char *s, std::size_t n, MbState *ps,
                           int *err);
    std::size_t (*wcrtomb)(CharmapObject *self, char *s, char16_t wc, MbState *ps, int *err);
    std::size_t (*mbsrtowcs)(CharmapObject *self, char16_t *dst, const char **src, std::size_t n, MbState *ps,
                             int *err);
    std::size_t (*wcsrtombs)(CharmapObject *self, char *dst, const char16_t **src, std::size_t n, MbState *ps,
                             int *err);
    void (*init)(CharmapObject *self);
    // Holds offset 76 so that codeset stays at 80. The reserved fields of the other objects
    // likewise carry their offset in their name.
    std::uint32_t reserved76;
    char *codeset;
    std::int32_t max_bytes;
    std::int32_t min_bytes;
    // Code set identifiers by wide character value (_csid), or null.
    const std::uint8_t *codeset_table;
};
static_assert(offsetof(CharmapObject, mbtowc) == 12 && offsetof(CharmapObject, wctomb) == 20 &&
              offsetof(CharmapObject, mblen) == 28 && offsetof(CharmapObject, wcwidth) == 36 &&
              offsetof(CharmapObject, csid) == 40 && offsetof(CharmapObject, mbsinit) == 48 &&
              offsetof(CharmapObject, mbrtowc) == 56 && offsetof(CharmapObject, wcsrtombs) == 68 &&
              offsetof(CharmapObject, init) == 72 && offsetof(CharmapObject, codeset) == 80 &&
              offsetof(CharmapObject, max_bytes) == 84 && offsetof(CharmapObject, min_bytes) == 88);

// One named class of wctype: its mask and its members below 128.
struct ClassEntry {
    // Compared byte by byte up to the terminating zero, so case matters.
    const char *name;
    // Bits up to 0x8000 are looked up for bytes in ctype, those from 0x10000 up in cmask. Above
    // 255 mask_blocks holds all 32 bits together.
    std::uint32_t mask;
    const char16_t *members;
    std::uint32_t count;
};

using WideCaseMethod = std::uint32_t (*)(ClassificationObject *self, std::uint32_t wc);

// Pairs a name with the method that wctrans hands out for it. That pointer leads into the code of
// whichever library or module supplied the entry.
struct TransformationEntry {
    const char *name;
    WideCaseMethod method;
};

// Holds every table the class and case methods read, so one method body serves any locale that
// fills them. Bytes use the direct tables ctype, cmask, toupper and tolower; characters from 256
// to 0xffff go through an index by high byte and then a block of 256 entries.
struct ClassificationObject {
    ObjectHeader header;
    // A method for wide characters, not to be confused with the byte table toupper near the end of
    // the record.
    WideCaseMethod towupper;
    WideCaseMethod towlower;
    std::uint32_t (*wctype)(ClassificationObject *self, const char *name);
    int (*iswctype)(ClassificationObject *self, std::uint32_t wc, std::uint32_t class_mask);
    void (*init)(ClassificationObject *self);
    std::uint32_t reserved32;
    std::uint16_t min_wc;
    // Also bounds the code set table that _csid consults, so it has to agree with the length of
    // that table.
    std::uint16_t max_wc;
    // Indexed by wc >> 8, so it needs 256 entries. Null, here or in upper_blocks, means no upper
    // case mapping above 255.
    const std::uint8_t *upper_index;
    const std::uint8_t *lower_index;
    // Block n starts at element n * 256: block 3 covers 768 to 1023. Elements 0 to 255 are not
    // read, since index value 0 stands for no mapping.
    const std::uint16_t *upper_blocks;
    const std::uint16_t *lower_blocks;
    // Points one element past the start of its storage, so that index -1 is valid. Setting it to
    // the start would shift every class by one character.
    const std::uint16_t *ctype;  // entry 0 of a table from -1 to 255
    // Null if the locale has no byte classes beyond the first 16 bits; iswctype then answers 0 for
    // such masks.
    const std::uint16_t *cmask;
    // Laid out like the case blocks, but index value 0 here means that the page belongs to no
    // class.
    const std::uint32_t *mask_blocks;
    const std::uint8_t *ctype_index;
    // Bounds the search in wctype; with 0 the classes pointer is not read.
    std::uint32_t class_count;
    const ClassEntry *classes;
    std::uint32_t transformation_count;
    const TransformationEntry *transformations;
    WideCaseMethod (*wctrans)(ClassificationObject *self, const char *name);
    std::uint32_t (*towctrans)(ClassificationObject *self, std::uint32_t wc, WideCaseMethod trans);
    // Signed entries, so map_case converts them to unsigned 16 bits before widening.
    const std::int16_t *toupper;  // entry 0 of a table from -1 to 255
    const std::int16_t *tolower;
};
static_assert(offsetof(ClassificationObject, towupper) == 12 && offsetof(ClassificationObject, towlower) == 16 &&
              offsetof(ClassificationObject, wctype) == 20 && offsetof(ClassificationObject, iswctype) == 24 &&
              offsetof(ClassificationObject, init) == 28 && offsetof(ClassificationObject, min_wc) == 36 &&
              offsetof(ClassificationObject, max_wc) == 38 && offsetof(ClassificationObject, upper_index) == 40 &&
              offsetof(ClassificationObject, lower_index) == 44 && offsetof(ClassificationObject, upper_blocks) == 48 &&
              offsetof(ClassificationObject, lower_blocks) == 52 && offsetof(ClassificationObject, ctype) == 56 &&
              offsetof(ClassificationObject, cmask) == 60 && offsetof(ClassificationObject, mask_blocks) == 64 &&
              offsetof(ClassificationObject, ctype_index) == 68 && offsetof(ClassificationObject, class_count) == 72 &&
              offsetof(ClassificationObject, classes) == 76 &&
              offsetof(ClassificationObject, transformation_count) == 80 &&
              offsetof(ClassificationObject, transformations) == 84 && offsetof(ClassificationObject, wctrans) == 88 &&
              offsetof(ClassificationObject, towctrans) == 92 && offsetof(ClassificationObject, toupper) == 96 &&
              offsetof(ClassificationObject, tolower) == 100);

// Regular expressions share this object with string comparison. Each method slot may be null on
// its own, so call through the dispatchers, which fall back to the C locale's entry, rather than
// through the slot.
struct CollationObject {
    ObjectHeader header;
    int (*strcoll)(CollationObject *self, const char *a, const char *b);
    std::size_t (*strxfrm)(CollationObject *self, char *dst, const char *src, std::size_t n);
    int (*wcscoll)(CollationObject *self, const char16_t *a, const char16_t *b);
    std::size_t (*wcsxfrm)(CollationObject *self, char16_t *dst, const char16_t *src, std::size_t n);
    // Keeps regcomp at offset 32; the slot still has to be present in a module's record.
    void *reserved28;
    int (*regcomp)(CollationObject *self, void *preg, const char *pattern, int flags);
    std::size_t (*regerror)(CollationObject *self, int code, const void *preg, char *buffer, std::size_t size);
    int (*regexec)(CollationObject *self, const void *preg, const char *s, std::size_t nmatch, void *pmatch,
                   int flags);
    void (*regfree)(CollationObject *self, void *preg);
    void (*init)(CollationObject *self);
};
static_assert(offsetof(CollationObject, strcoll) == 12 && offsetof(CollationObject, wcsxfrm) == 24 &&
              offsetof(CollationObject, regcomp) == 32 && offsetof(CollationObject, regfree) == 44 &&
              offsetof(CollationObject, init) == 48);

// Has no formatting methods, just init and three strings, from which the composition step can fill
// the radix and thousands items, 46 and 47.
struct NumericObject {
    ObjectHeader header;
    void (*init)(NumericObject *self);
    std::uint32_t reserved16;
    char *radix;
    char *thousands_sep;
    char *grouping;
};
static_assert(offsetof(NumericObject, init) == 12 && offsetof(NumericObject, radix) == 20 &&
              offsetof(NumericObject, thousands_sep) == 24 && offsetof(NumericObject, grouping) == 28);

// The monetary conventions follow the two methods in the order of the
// conventions record.
struct MonetaryObject {
    ObjectHeader header;
    // The variable arguments arrive as one untyped pointer, so that this record needs no variadic
    // method type.
    long (*strfmon)(MonetaryObject *self, char *s, std::size_t max, const char *format, void *arguments);
    void (*init)(MonetaryObject *self);
    // From here to currency_text the layout mirrors the conventions record from byte 12 on, with
    // each offset 8 higher: negative_sign is at 44 here and 36 there, values at 48 and 40, texts
    // at 56 and 48. Reordering one record without the other breaks that match.
    char *int_curr_symbol;
    char *currency_symbol;
    char *mon_decimal_point;
    char *mon_thousands_sep;
    char *mon_grouping;
    char *positive_sign;
    char *negative_sign;
    // Small numbers stored as chars, not text, and not zero-terminated.
    char values[8];      // int_frac_digits ... n_sign_posn
    char *texts[4];      // left_parenthesis ... credit_sign
    // The two spare bytes round the group up to eight, which puts currency_text at 72 + 8 = 80,
    // aligned for a pointer.
    char int_values[8];  // int_p_cs_precedes ... int_n_sign_posn, 2 spare
    char *currency_text; // nl_langinfo's currency item
};
static_assert(offsetof(MonetaryObject, strfmon) == 12 && offsetof(MonetaryObject, init) == 16 &&
              offsetof(MonetaryObject, int_curr_symbol) == 20 && offsetof(MonetaryObject, values) == 48 &&
              offsetof(MonetaryObject, texts) == 56 && offsetof(MonetaryObject, currency_text) == 80);

// The time object: its methods, then from offset 36 the time data that
// formatting and parsing read (time/time_items.h).
struct TimeObject {
    // The methods and the reserved slot end at byte 36, where the time data starts and runs for
    // 200 bytes to the record's end at 236. The time functions depend on that start, so a further
    // method can't simply be added before items.
    ObjectHeader header;
    // The broken-down time is passed as an untyped pointer, so this header needs no definition of
    // struct tm.
    std::size_t (*strftime)(TimeObject *self, char *s, std::size_t max, const char *format, const void *tm);
    char *(*strptime)(TimeObject *self, const char *s, const char *format, void *tm);
    std::size_t (*wcsftime)(TimeObject *self, char16_t *s, std::size_t max, const char16_t *format, const void *tm);
    void (*init)(TimeObject *self);
    std::uint32_t reserved28;
    void *(*localdtconv)(TimeObject *self);
    TimeItems items;
};
static_assert(offsetof(TimeObject, strftime) == 12 && offsetof(TimeObject, wcsftime) == 20 &&
              offsetof(TimeObject, init) == 24 && offsetof(TimeObject, localdtconv) == 32 &&
              offsetof(TimeObject, items) == kTimeItemsOffset && sizeof(TimeObject) == 236);

// Carries the yes and no expressions, the texts behind items 48 and 49, along with the method that
// judges a response.
struct ResponsesObject {
    ObjectHeader header;
    int (*rpmatch)(ResponsesObject *self, const char *response);
    void (*init)(ResponsesObject *self);
    std::uint32_t reserved20;
    char *yes_expression;
    char *no_expression;
};
static_assert(offsetof(ResponsesObject, rpmatch) == 12 && offsetof(ResponsesObject, init) == 16 &&
              offsetof(ResponsesObject, yes_expression) == 24 && offsetof(ResponsesObject, no_expression) == 28);

// Sizes both the pointer array below and the char array in SyntaxRecord, so the two change
// together.
inline constexpr int kSyntaxCharacters = 13;

struct SyntaxObject {
    ObjectHeader header;
    void (*init)(SyntaxObject *self);
    std::uint32_t reserved16;
    char *codeset;
    // Each entry points to a string, whereas SyntaxRecord keeps a single char for each. The order
    // is part of the interface, as a position is all that identifies a character.
    char *characters[kSyntaxCharacters];  // backslash, }, {, ], [, ^, ~, !, #, |, $, @, grave accent
};
static_assert(offsetof(SyntaxObject, init) == 12 && offsetof(SyntaxObject, codeset) == 20 &&
              offsetof(SyntaxObject, characters) == 24 && sizeof(SyntaxObject) == 24 + 13 * 4);

// The time zone object (type 11) is the time functions' TimeZoneObject
// (time/time_zone.h).
static_assert(offsetof(TimeZoneObject, offset_minutes) == 20 && offsetof(TimeZoneObject, standard_name) == 24 &&
              offsetof(TimeZoneObject, daylight_name) == 28);

// What a module's instantiate entry receives.
struct LocaleServices {
    // Handed over as pointers so that a module can call the library's own functions. A block
    // obtained from this malloc has to go back through the free beside it.
    void *(*malloc)(std::size_t size);
    void (*free)(void *block);
    char *(*fcvt)(double value, int digits, int *decimal, int *sign);
    int (*atoi)(const char *s);
    RuntimeGlobals *globals;
};
static_assert(sizeof(LocaleServices) == 20 && offsetof(LocaleServices, globals) == 16);

// A module's table of pointers to its own copies of the locale variables,
// which the library fills after every successful setlocale.
struct LocaleLinkBlock {
    // Each field is the address of a variable inside the module, hence the double pointers: the
    // library writes the current object or table through it. The module then reads its own copies,
    // which stay as they are until the next successful setlocale.
    LocaleObject **locale;
    ClassificationObject **classification;
    CharmapObject **charmap;
    CollationObject **collation;
    MonetaryObject **monetary;
    NumericObject **numeric;
    TimeObject **time;
    ResponsesObject **responses;
    SyntaxObject **syntax;
    TimeZoneObject **time_zone;
    // The ten object pointers end at byte 40; the table pointers start here and run to 80. The
    // order differs from that of ClassificationObject, so assign by name.
    const std::uint16_t **ctype;
    const std::uint8_t **ctype_upperidx;
    const std::uint8_t **ctype_loweridx;
    const std::uint16_t **ctype_upper;
    const std::uint16_t **ctype_lower;
    const std::uint8_t **ctype_ctypeidx;
    const std::uint16_t **ctype_cmask;
    const std::uint32_t **ctype_mask;
    const std::int16_t **toupptbl;
    const std::int16_t **tolowtbl;
    // A single pointer, since the value copied is an int and not the address of a table.
    int *mb_cur_max;
};
static_assert(offsetof(LocaleLinkBlock, ctype) == 40 && offsetof(LocaleLinkBlock, ctype_mask) == 68 &&
              offsetof(LocaleLinkBlock, toupptbl) == 72 && offsetof(LocaleLinkBlock, mb_cur_max) == 80);

using InstantiateEntry = LocaleObject *(*)(const LocaleServices *services, LocaleLinkBlock **link_slot);

}  // namespace vrx

#endif
