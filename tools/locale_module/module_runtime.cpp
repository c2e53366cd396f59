// The code of a locale module built by tools/localec.py.  The module holds
// one locale object and its nine category objects, filled from the
// generated ModuleData on the first call of instantiate; the character map
// and classification methods are the library's code page methods
// (nls/code_page_*.cpp, compiled into the module), so a module needs
// nothing from outside but what the library passes to instantiate.  Its
// only exported symbol is instantiate.
#include "nls/code_page_methods.h"
#include "tools/locale_module/module_data.h"

namespace vrx {

namespace {

using module::module_data;

constexpr ObjectHeader header_of(std::uint16_t type) { return {type, kLocaleMagic, kLocaleVersion, 0}; }

char empty_text[] = "";
char three_blanks[] = "   ";
char utc_name[] = "UTC";
char syntax_texts[kSyntaxCharacters][2] = {{'\\'}, {'}'}, {'{'}, {']'}, {'['}, {'^'}, {'~'},
                                             {'!'},  {'#'}, {'|'}, {'$'}, {'@'}, {'`'}};

Conventions conventions;
CharmapObject charmap;
ClassificationObject classification;
CollationObject collation;
NumericObject numeric;
MonetaryObject monetary;
TimeObject time_object;
DateConventions date_conventions;
ResponsesObject responses;
SyntaxObject syntax;
TimeZoneObject time_zone;
LocaleObject locale;
bool built = false;

}  // namespace

RuntimeGlobals *runtime_globals_of_process = nullptr;

namespace {

constexpr int kStandardClasses = 12;
ClassEntry classes[kStandardClasses + 16] = {
    {"alnum", 0x0800, nullptr, 0}, {"alpha", 0x0100, nullptr, 0}, {"blank", 0x1000, nullptr, 0},
    {"cntrl", 0x0020, nullptr, 0}, {"digit", 0x0002, nullptr, 0}, {"graph", 0x0200, nullptr, 0},
    {"lower", 0x0040, nullptr, 0}, {"print", 0x0400, nullptr, 0}, {"punct", 0x0010, nullptr, 0},
    {"space", 0x0008, nullptr, 0}, {"upper", 0x0080, nullptr, 0}, {"xdigit", 0x0001, nullptr, 0},
};
const TransformationEntry kTransformations[] = {{"toupper", code_page_towupper}, {"tolower", code_page_towlower}};

char *text(const char *s) { return const_cast<char *>(s != nullptr ? s : ""); }

void build() {
    const module::ModuleData &d = module_data;
    charmap = {header_of(kTypeCharmap), code_page_mbtowc, code_page_mbstowcs, code_page_wctomb,
               code_page_wcstombs, code_page_mblen, code_page_wcswidth, code_page_wcwidth, code_page_csid,
               code_page_wcsid, code_page_mbsinit, code_page_mbrlen, code_page_mbrtowc, code_page_wcrtomb,
               code_page_mbsrtowcs, code_page_wcsrtombs, nullptr, 0, text(d.codeset), d.max_bytes, d.min_bytes,
               nullptr};
    std::uint32_t extra = d.extra_class_count <= 16 ? d.extra_class_count : 16;
    for (std::uint32_t i = 0; i < extra; ++i)
        classes[kStandardClasses + i] = {d.extra_classes[i], 0x10000u << i, nullptr, 0};
    classification = {header_of(kTypeClassification), code_page_towupper, code_page_towlower, code_page_wctype,
                      code_page_iswctype, nullptr, 0, 0, d.max_wc, d.upper_index, d.lower_index, d.upper_blocks,
                      d.lower_blocks, d.ctype, d.cmask, d.mask_blocks, d.ctype_index, kStandardClasses + extra,
                      classes, 2, kTransformations, code_page_wctrans, code_page_towctrans, d.toupper, d.tolower};
    // Collation and regular expressions are not part of these modules: the
    // library's own entries serve them.
    collation = {header_of(kTypeCollation), nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr, nullptr, nullptr, nullptr, nullptr};
    numeric = {header_of(kTypeNumeric), nullptr, 0, text(d.radix), text(d.thousands_sep), text(d.grouping)};
    monetary.header = header_of(kTypeMonetary);
    monetary.int_curr_symbol = text(d.int_curr_symbol);
    monetary.currency_symbol = text(d.currency_symbol);
    monetary.mon_decimal_point = text(d.mon_decimal_point);
    monetary.mon_thousands_sep = text(d.mon_thousands_sep);
    monetary.mon_grouping = text(d.mon_grouping);
    monetary.positive_sign = text(d.positive_sign);
    monetary.negative_sign = text(d.negative_sign);
    for (int i = 0; i < 8; ++i) monetary.values[i] = d.values[i];
    for (char *&t : monetary.texts) t = empty_text;
    for (int i = 0; i < 6; ++i) monetary.int_values[i] = d.int_values[i];
    monetary.currency_text = text(d.currency_text);
    // d.time_names holds items 2 to 45 in their order.
    const char *const *names = d.time_names;
    time_object.header = header_of(kTypeTime);
    TimeItems &t = time_object.items;
    t.date_time_format = names[0];
    t.date_format = names[1];
    t.time_format = names[2];
    t.time_12_hour_format = names[3];
    t.am = names[4];
    t.pm = names[5];
    for (int i = 0; i < 7; ++i) {
        t.abbreviated_days[i] = date_conventions.abbreviated_day_names[i] = text(names[6 + i]);
        t.days[i] = date_conventions.day_names[i] = text(names[13 + i]);
    }
    for (int i = 0; i < 12; ++i) {
        t.abbreviated_months[i] = date_conventions.abbreviated_month_names[i] = text(names[20 + i]);
        t.months[i] = date_conventions.month_names[i] = text(names[32 + i]);
    }
    t.era = t.era_year_format = t.era_date_format = "";
    t.alt_digits = nullptr;
    t.alt_digit_count = 0;
    t.conventions = &date_conventions;
    date_conventions.date_time_format = text(names[0]);
    date_conventions.date_format = text(names[1]);
    date_conventions.time_format = text(names[2]);
    date_conventions.am_text = text(names[4]);
    date_conventions.pm_text = text(names[5]);
    date_conventions.time_12_hour_format = text(names[3]);
    responses = {header_of(kTypeResponses), nullptr, nullptr, 0, text(d.yes_expression), text(d.no_expression)};
    syntax.header = header_of(kTypeSyntax);
    syntax.codeset = text(d.codeset);
    for (int i = 0; i < kSyntaxCharacters; ++i) syntax.characters[i] = syntax_texts[i];
    // No zone data in these modules: the C locale's zone.
    time_zone = {kTypeTimeZone, kLocaleMagic, kLocaleVersion, 0, nullptr, 0, 0, three_blanks, three_blanks,
                 0, 0, 0, 0, 0, 0, 0, 0, 0, utc_name};

    locale.header = header_of(kTypeLocale);
    locale.nl_langinfo = code_page_nl_langinfo;
    locale.localeconv = code_page_localeconv;
    locale.init = nullptr;
    locale.data = 0;
    locale.conventions = &conventions;
    locale.charmap = &charmap;
    locale.collation = &collation;
    locale.classification = &classification;
    locale.monetary = &monetary;
    locale.numeric = &numeric;
    locale.responses = &responses;
    locale.time = &time_object;
    locale.time_zone = &time_zone;
    locale.syntax = &syntax;

    char **items = locale.items;
    items[0] = empty_text;
    items[kItemCodeset] = charmap.codeset;
    for (int i = 0; i < kItemRadix - kItemDateTimeFormat; ++i) items[kItemDateTimeFormat + i] = text(names[i]);
    items[kItemRadix] = numeric.radix;
    items[kItemThousands] = numeric.thousands_sep;
    items[kItemYesExpression] = responses.yes_expression;
    items[kItemNoExpression] = responses.no_expression;
    items[kItemCurrency] = monetary.currency_text;

    conventions.decimal_point = numeric.radix;
    conventions.thousands_sep = numeric.thousands_sep;
    conventions.grouping = numeric.grouping;
    conventions.int_curr_symbol = monetary.int_curr_symbol;
    conventions.currency_symbol = monetary.currency_symbol;
    conventions.mon_decimal_point = monetary.mon_decimal_point;
    conventions.mon_thousands_sep = monetary.mon_thousands_sep;
    conventions.mon_grouping = monetary.mon_grouping;
    conventions.positive_sign = monetary.positive_sign;
    conventions.negative_sign = monetary.negative_sign;
    char *values = &conventions.int_frac_digits;
    for (int i = 0; i < 8; ++i) values[i] = monetary.values[i];
    conventions.left_parenthesis = conventions.right_parenthesis = empty_text;
    conventions.debit_sign = conventions.credit_sign = empty_text;
    char *int_values = &conventions.int_p_cs_precedes;
    for (int i = 0; i < 6; ++i) int_values[i] = monetary.int_values[i];
}

}  // namespace

// The process's double-byte ranges, which the library sets from this
// module's code page when it installs its character map, so that the
// module's conversions and the library's btowc and wctob agree; the
// module's own list (rows its charmap uses) only without a runtime block.
const std::uint8_t *code_page_lead_bytes() {
    if (runtime_globals_of_process != nullptr) return runtime_globals_of_process->lead_bytes;
    return module_data.max_bytes > 1 ? module_data.lead_bytes : nullptr;
}
const ClassificationObject *code_page_classification() { return &classification; }

}  // namespace vrx

#ifdef VRX_MODULE_LINK_BLOCK
// A module that asks the library for its locale variables (the test
// module XX_LINK): the library writes them after every successful
// setlocale, and linked_values shows them to the test.
namespace {

vrx::module::LinkedValues linked;

vrx::LocaleLinkBlock link_block = {
    &linked.locale,         &linked.classification, &linked.charmap,        &linked.collation,
    &linked.monetary,       &linked.numeric,        &linked.time,           &linked.responses,
    &linked.syntax,         &linked.time_zone,      &linked.ctype,          &linked.ctype_upperidx,
    &linked.ctype_loweridx, &linked.ctype_upper,    &linked.ctype_lower,    &linked.ctype_ctypeidx,
    &linked.ctype_cmask,    &linked.ctype_mask,     &linked.toupptbl,       &linked.tolowtbl,
    &linked.mb_cur_max,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const vrx::module::LinkedValues *linked_values() { return &linked; }
#endif

extern "C" __attribute__((visibility("default"))) vrx::LocaleObject *instantiate(
    const vrx::LocaleServices *services, vrx::LocaleLinkBlock **link_slot) {
#ifdef VRX_MODULE_LINK_BLOCK
    if (link_slot != nullptr) *link_slot = &link_block;
#else
    (void)link_slot;
#endif
    vrx::runtime_globals_of_process = services != nullptr ? services->globals : nullptr;
    if (!vrx::built) {
        vrx::build();
        vrx::built = true;
    }
    return &vrx::locale;
}
