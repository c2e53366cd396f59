// The current locale and the built-in C locale, as the locale functions of
// the library see them.
#ifndef VRX_NLS_LOCALE_INTERNAL_H
#define VRX_NLS_LOCALE_INTERNAL_H

#include "nls/code_page_methods.h"
#include "nls/locale_object.h"

namespace vrx {

// The process-wide shortcuts that setlocale rewrites and every
// locale-sensitive function reads at each call, without a lock.
struct CurrentLocale {
    LocaleObject *locale;
    CharmapObject *charmap;
    ClassificationObject *classification;
    CollationObject *collation;
    NumericObject *numeric;
    MonetaryObject *monetary;
    TimeObject *time;
    ResponsesObject *responses;
    SyntaxObject *syntax;
    TimeZoneObject *time_zone;
};
extern CurrentLocale current_locale;

// The syntax record that getsyntx returns: the code set and the 13 variant
// characters of the current LC_SYNTAX.
struct SyntaxRecord {
    char *codeset;
    char characters[kSyntaxCharacters];
};
extern SyntaxRecord current_syntax;

// The built-in C locale: the locale object and its category objects, all
// static data.
extern LocaleObject c_locale;
extern CharmapObject c_charmap;
extern ClassificationObject c_classification;
extern CollationObject c_collation;
extern NumericObject c_numeric;
extern MonetaryObject c_monetary;
extern TimeObject c_time;
extern ResponsesObject c_responses;
extern SyntaxObject c_syntax;
extern TimeZoneObject c_time_zone;
extern Conventions c_conventions;

// Fills a composed object's item table and conventions record from its
// category objects.
void compose_items(LocaleObject *self);

// Whether an object of the given type has an acceptable header.
bool object_header_ok(const void *object, std::uint16_t type);
// Whether a module's locale object may be installed: its own header and
// those of its nine category objects.
bool locale_object_ok(const LocaleObject *object);

// Points the exported table pointers and _mb_cur_max at the current
// classification object and character map.
void refresh_ctype_shortcuts();
// Points _tzname (and the time zone variables) at the current time zone object.
void refresh_time_zone_shortcuts();
void refresh_syntax_shortcut();

}  // namespace vrx

#endif
