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
extern Conventions c_conventions;

// The C locale's entries for methods built with later subsystems
// (nls/pending_slots.cpp): each fails with errno 36.
int pending_strcoll(CollationObject *self, const char *a, const char *b);
std::size_t pending_strxfrm(CollationObject *self, char *dst, const char *src, std::size_t n);
int pending_wcscoll(CollationObject *self, const char16_t *a, const char16_t *b);
std::size_t pending_wcsxfrm(CollationObject *self, char16_t *dst, const char16_t *src, std::size_t n);
int pending_regcomp(CollationObject *self, void *preg, const char *pattern, int flags);
std::size_t pending_regerror(CollationObject *self, int code, const void *preg, char *buffer, std::size_t size);
int pending_regexec(CollationObject *self, const void *preg, const char *s, std::size_t nmatch, void *pmatch,
                    int flags);
void pending_regfree(CollationObject *self, void *preg);
long pending_strfmon(MonetaryObject *self, char *s, std::size_t max, const char *format, void *arguments);
int pending_rpmatch(ResponsesObject *self, const char *response);

// The C locale's time methods: the time functions' formatter and parser
// over the object's own time data (nls/c_time.cpp).
std::size_t c_time_strftime(TimeObject *self, char *s, std::size_t max, const char *format, const void *tm);
char *c_time_strptime(TimeObject *self, const char *s, const char *format, void *tm);
std::size_t c_time_wcsftime(TimeObject *self, char16_t *s, std::size_t max, const char16_t *format, const void *tm);
void *c_time_localdtconv(TimeObject *self);

// Start-up of the C locale: its time data, and the time functions pointed
// at the current time object's data.
void c_locale_start();
// Items 2 to 45 of an item table from time data.
void fill_time_items(char **items, const TimeItems &t);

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
// Installs the current time zone object for the time functions, with
// _timezone, _tzname and _daylight.
void refresh_time_zone_shortcuts();
void refresh_syntax_shortcut();

}  // namespace vrx

#endif
