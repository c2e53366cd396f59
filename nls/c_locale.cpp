// The built-in C locale (also "POSIX"): its locale object and the category
// objects other than the character map and the classification, the
// composition of a locale object's items from its category objects, the
// header checks of loaded objects, and the shortcut variables.
#include "nls/char_tables.h"
#include "nls/locale_internal.h"
#include "time/time_items.h"
#include "time/time_zone.h"

namespace vrx {

namespace {

// Stamps the magic and type that object_header_ok compares later, so an object built with the
// wrong type would be refused there.
constexpr ObjectHeader header_of(std::uint16_t type) { return {type, kLocaleMagic, kLocaleVersion, 0}; }

// One shared byte stands for the absent texts below, so their readers get a valid pointer instead
// of null. Writing through one of them would change them all.
char empty[] = "";
char dot[] = ".";
char codeset[] = "QMT-850";
char yes_expression[] = "[yY][[:alpha:]]*";
char no_expression[] = "[nN][[:alpha:]]*";

// The variant characters of the syntax object, one text each.
char syntax_chars[kSyntaxCharacters][2] = {{'\\'}, {'}'}, {'{'}, {']'}, {'['}, {'^'}, {'~'},
                                             {'!'},  {'#'}, {'|'}, {'$'}, {'@'}, {'`'}};

// Marks a numeric or monetary convention that the C locale leaves unspecified, as distinct from a
// real 0.
constexpr char kNoValue = static_cast<char>(255);  // CHAR_MAX

}  // namespace

// Already holds the C values, so it can be read before any composition. The order is positional:
// ten texts, eight values, four texts, six values; compose_items depends on both runs of values.
Conventions c_conventions = {
    dot,      empty,    empty,    empty,    empty,    empty,    empty,    empty,    empty,    empty,
    kNoValue, kNoValue, kNoValue, kNoValue, kNoValue, kNoValue, kNoValue, kNoValue, empty,    empty,
    empty,    empty,    kNoValue, kNoValue, kNoValue, kNoValue, kNoValue, kNoValue,
};

CollationObject c_collation = {header_of(kTypeCollation), pending_strcoll, pending_strxfrm, pending_wcscoll,
                               pending_wcsxfrm, nullptr, pending_regcomp, pending_regerror, pending_regexec,
                               pending_regfree, nullptr};

NumericObject c_numeric = {header_of(kTypeNumeric), nullptr, 0, dot, empty, empty};

// The last two of the eight int_values are 0 and go no further: compose_items copies only the
// first six.
MonetaryObject c_monetary = {
    header_of(kTypeMonetary),
    pending_strfmon,
    nullptr,
    empty,
    empty,
    empty,
    empty,
    empty,
    empty,
    empty,
    {kNoValue, kNoValue, kNoValue, kNoValue, kNoValue, kNoValue, kNoValue, kNoValue},
    {empty, empty, empty, empty},
    {kNoValue, kNoValue, kNoValue, kNoValue, kNoValue, kNoValue, 0, 0},
    empty,
};

// The time data are the time functions' (c_locale_time_items), copied in
// at start-up (c_locale_start).
TimeObject c_time = {
    header_of(kTypeTime), c_time_strftime, c_time_strptime, c_time_wcsftime, nullptr, 0, c_time_localdtconv, {},
};

ResponsesObject c_responses = {header_of(kTypeResponses), pending_rpmatch, nullptr, 0, yes_expression, no_expression};

SyntaxObject c_syntax = {
    header_of(kTypeSyntax),
    nullptr,
    0,
    codeset,
    {syntax_chars[0], syntax_chars[1], syntax_chars[2], syntax_chars[3], syntax_chars[4], syntax_chars[5],
     syntax_chars[6], syntax_chars[7], syntax_chars[8], syntax_chars[9], syntax_chars[10], syntax_chars[11],
     syntax_chars[12]},
};

// The items are positional as well: the 44 nulls keep the places of the time data, so that the
// radix text lands at 46 and the currency text at 50.
LocaleObject c_locale = {
    header_of(kTypeLocale),
    code_page_nl_langinfo,
    code_page_localeconv,
    nullptr,
    0,
    // Items 2 to 45 (the time data) are filled in at start-up.
    {empty, codeset, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, dot, empty,
     yes_expression, no_expression, empty},
    &c_conventions,
    &c_charmap,
    &c_collation,
    &c_classification,
    &c_monetary,
    &c_numeric,
    &c_responses,
    &c_time,
    &c_locale_time_zone,
    &c_syntax,
};

// Starts with the same category objects as c_locale. The shortcut variables are copies taken from
// here, so a change of a category shows in them only after the matching refresh function has run.
CurrentLocale current_locale = {&c_locale,  &c_charmap, &c_classification, &c_collation, &c_numeric,
                                &c_monetary, &c_time,    &c_responses,      &c_syntax,    &c_locale_time_zone};

SyntaxRecord current_syntax = {codeset, {'\\', '}', '{', ']', '[', '^', '~', '!', '#', '|', '$', '@', '`'}};

// Read at each call, so the code page methods follow a change of locale. codeset_of takes the
// bound of its table index from this object.
const ClassificationObject *code_page_classification() { return current_locale.classification; }

// Stores pointers, not copies: the texts of t must live as long as items is used. A null text
// becomes "", so no time item stays null. The cast only fits the type of the array; the texts are
// not meant to be written.
void fill_time_items(char **items, const TimeItems &t) {
    auto text = [](const char *s) { return const_cast<char *>(s != nullptr ? s : ""); };
    items[kItemDateTimeFormat] = text(t.date_time_format);
    items[kItemDateFormat] = text(t.date_format);
    items[kItemTimeFormat] = text(t.time_format);
    items[kItemTimeFormat12] = text(t.time_12_hour_format);
    items[kItemAm] = text(t.am);
    items[kItemPm] = text(t.pm);
    // Each block of names is consecutive, so the day with index 6 goes to kItemDay + 6. The item
    // numbers must keep that layout.
    for (int i = 0; i < 7; ++i) {
        items[kItemAbbrevDay + i] = text(t.abbreviated_days[i]);
        items[kItemDay + i] = text(t.days[i]);
    }
    for (int i = 0; i < 12; ++i) {
        items[kItemAbbrevMonth + i] = text(t.abbreviated_months[i]);
        items[kItemMonth + i] = text(t.months[i]);
    }
}

// The order matters: the data are copied into c_time first, the items are then pointed at its
// texts, and only after that is the source published.
void c_locale_start() {
    c_time.items = c_locale_time_items;
    fill_time_items(c_locale.items, c_time.items);
    // The lambda looks up current_locale.time whenever it is called, so the time functions follow
    // a later change of locale without a new source being installed.
    const TimeItems *(*source)() = [] { return static_cast<const TimeItems *>(&current_locale.time->items); };
    // The release store keeps the filling above ahead of the pointer: a thread that loads the
    // pointer with acquire order also sees the finished time data.
    __atomic_store_n(&time_items_source, source, __ATOMIC_RELEASE);
}

// Rebuilds the items and the conventions from the category objects. These and the conventions are
// dereferenced unchecked, so they must be set beforehand. Only pointers to the texts are taken;
// the categories must outlive the locale object.
void compose_items(LocaleObject *self) {
    self->items[0] = empty;
    self->items[kItemCodeset] = self->charmap->codeset;
    fill_time_items(self->items, self->time->items);
    self->items[kItemRadix] = self->numeric->radix;
    self->items[kItemThousands] = self->numeric->thousands_sep;
    self->items[kItemYesExpression] = self->responses->yes_expression;
    self->items[kItemNoExpression] = self->responses->no_expression;
    self->items[kItemCurrency] = self->monetary->currency_text;

    Conventions *c = self->conventions;
    const NumericObject *n = self->numeric;
    const MonetaryObject *m = self->monetary;
    c->decimal_point = n->radix;
    c->thousands_sep = n->thousands_sep;
    c->grouping = n->grouping;
    c->int_curr_symbol = m->int_curr_symbol;
    c->currency_symbol = m->currency_symbol;
    c->mon_decimal_point = m->mon_decimal_point;
    c->mon_thousands_sep = m->mon_thousands_sep;
    c->mon_grouping = m->mon_grouping;
    c->positive_sign = m->positive_sign;
    c->negative_sign = m->negative_sign;
    // Treats the eight char members from int_frac_digits on as an array. They must stay adjacent
    // in Conventions and in the order of the monetary object's values.
    char *values = &c->int_frac_digits;
    for (int i = 0; i < 8; ++i) values[i] = m->values[i];
    c->left_parenthesis = m->texts[0];
    c->right_parenthesis = m->texts[1];
    c->debit_sign = m->texts[2];
    c->credit_sign = m->texts[3];
    // The same for the six members from int_p_cs_precedes on.
    char *int_values = &c->int_p_cs_precedes;
    for (int i = 0; i < 6; ++i) int_values[i] = m->int_values[i];
}

// Reads the object through its header, which therefore has to be the first member of every
// category type. The version is not compared here.
bool object_header_ok(const void *object, std::uint16_t type) {
    if (object == nullptr) return false;
    const auto *h = static_cast<const ObjectHeader *>(object);
    return h->magic == kLocaleMagic && h->type == type;
}

// A newer version than kLocaleVersion is accepted, an older one is not. The && order matters: the
// headers of classification and charmap are checked before their fields are read. The limit of 4
// for max_bytes matches buffers such as the four bytes in code_page_wcsid. The wide tables are not
// required, as a locale may have none.
bool locale_object_ok(const LocaleObject *object) {
    if (object == nullptr || object->header.magic != kLocaleMagic || object->header.version < kLocaleVersion)
        return false;
    // The category objects are used at every call: one that is missing or
    // of the wrong kind would fault later, so the module is refused now.
    return object_header_ok(object->charmap, kTypeCharmap) && object_header_ok(object->collation, kTypeCollation) &&
           object_header_ok(object->classification, kTypeClassification) &&
           object_header_ok(object->monetary, kTypeMonetary) && object_header_ok(object->numeric, kTypeNumeric) &&
           object_header_ok(object->responses, kTypeResponses) && object_header_ok(object->time, kTypeTime) &&
           object_header_ok(object->time_zone, kTypeTimeZone) && object_header_ok(object->syntax, kTypeSyntax) &&
           object->classification->ctype != nullptr && object->classification->toupper != nullptr &&
           object->classification->tolower != nullptr && object->charmap->codeset != nullptr &&
           object->charmap->max_bytes >= 1 && object->charmap->max_bytes <= 4;
}

// Copies the current tables into the exported variables. It must run after a change of the
// classification or of the character map, which supplies _mb_cur_max; otherwise the exported data
// still describe the previous locale.
void refresh_ctype_shortcuts() {
    const ClassificationObject *c = current_locale.classification;
    *xdata::_ctype = c->ctype;
    *xdata::_toupptbl = c->toupper;
    *xdata::_tolowtbl = c->tolower;
    *xdata::_ctype_cmask = c->cmask;
    *xdata::_ctype_ctypeidx = c->ctype_index;
    *xdata::_ctype_mask = c->mask_blocks;
    *xdata::_ctype_upperidx = c->upper_index;
    *xdata::_ctype_loweridx = c->lower_index;
    *xdata::_ctype_upper = c->upper_blocks;
    *xdata::_ctype_lower = c->lower_blocks;
    *xdata::_mb_cur_max = current_locale.charmap->max_bytes;
}

void refresh_time_zone_shortcuts() { install_locale_time_zone(current_locale.time_zone); }

// Keeps just the first byte of each variant character's text, and '\0' where the text is missing.
// The codeset pointer is shared with the syntax object.
void refresh_syntax_shortcut() {
    const SyntaxObject *s = current_locale.syntax;
    current_syntax.codeset = s->codeset;
    for (int i = 0; i < kSyntaxCharacters; ++i)
        current_syntax.characters[i] = s->characters[i] != nullptr ? s->characters[i][0] : '\0';
}

}  // namespace vrx
