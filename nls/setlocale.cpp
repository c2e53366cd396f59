// setlocale: names per category, modules found and loaded, their objects
// checked and installed, the shortcut variables refreshed.
//
// Everything setlocale changes lives in one record, so that a failed call
// puts the whole previous state back while it still holds the locale lock
// (no other thread's success can come between the failure and the
// restore).  The current locale is always rebuilt from the category objects
// of the eight categories, so items and conventions never keep the values
// of a module that is no longer in use.
#include "nls/char_tables.h"
#include "nls/locale_internal.h"
#include "nls/locale_path.h"
#include "nls/nls_startup.h"
#include "nls/setlocale_internal.h"
#include "runtime/runtime_lock.h"
#include "runtime/exported_data.h"
#include "runtime/messages/message_service.h"
#include "runtime/runtime_data.h"
#include "runtime/sys/sys.h"
#include "heap/heap.h"
#include "process/environment.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

unsigned length_of(const char *s) { return static_cast<unsigned>(strlen(s)); }
bool same_text(const char *a, const char *b) { return strcmp(a, b) == 0; }

constexpr const char *kCategoryVariables[kLocaleCategories] = {
    "LC_COLLATE", "LC_CTYPE", "LC_NUMERIC", "LC_MONETARY", "LC_TIME", "LC_TOD", "LC_MESSAGES", "LC_SYNTAX"};

enum Category { kCollate, kCtype, kNumeric, kMonetary, kTime, kTod, kMessages, kSyntax };

struct CategoryModule {
    ModulePath path;
    LocaleObject *object;  // the built-in C locale for "C" and "POSIX"
    std::uint32_t handle;
    LocaleLinkBlock *link;
};

struct SetlocaleState {
    char names[kLocaleCategories][kLocaleNameMax + 1];
    CategoryModule modules[kLocaleCategories];
    int charmap_category;  // the one of LC_COLLATE and LC_CTYPE installed last
    CurrentLocale current;
    LocaleObject composed;
    Conventions conventions;
    std::uint8_t lead_bytes[16];
};

// Modules stay loaded until the process ends, so each is loaded and
// instantiated once; a later setlocale to it does no file access.
struct LoadedModule {
    char path[kLocalePathMax + 1];
    LocaleObject *object;
    std::uint32_t handle;
    LocaleLinkBlock *link;
};
constexpr int kLoadedModulesMax = 32;

struct Globals {
    SetlocaleState state;
    SetlocaleState saved;
    LoadedModule loaded[kLoadedModulesMax];
    int loaded_count;
    // Each module receives the address of its own link slot.
    LocaleLinkBlock *link_slots[kLoadedModulesMax + 1];
    LocaleServices services;
    char result[kLocaleCategories * (kLocaleNameMax + 1)];
    char lead_bytes[16];
};
Globals g = {};

bool initialised = false;

void initialise_state() {
    if (initialised) return;
    initialised = true;
    g.state.names[0][0] = 'C';
    for (CategoryModule &m : g.state.modules) m.object = &c_locale;
    g.state.charmap_category = kCtype;
    g.state.current = current_locale;
}

// Copies n bytes of a name into a slot; false when it is too long.
bool store_name(char *slot, const char *text, unsigned n) {
    if (n > kLocaleNameMax) return false;
    for (unsigned i = 0; i < n; ++i) slot[i] = text[i];
    slot[n] = '\0';
    return true;
}
bool store_name(char *slot, const char *text) { return store_name(slot, text, length_of(text)); }

// The program's environment, as getenv sees it (with its _putenv changes).
const char *environment_value(const char *name) {
    const char *v = getenv(name);
    return v != nullptr ? v : "";
}

// The name an empty request gives one category.
const char *environment_name(int category) {
    const char *all = environment_value("LC_ALL");
    if (*all != '\0') return all;
    const char *own = environment_value(kCategoryVariables[category]);
    if (*own != '\0') return own;
    const char *lang = environment_value("LANG");
    return *lang != '\0' ? lang : "C";
}

const char *effective_name(const SetlocaleState &s, int category) {
    return s.names[category][0] != '\0' ? s.names[category] : s.names[0];
}

int count_components(const char *name) {
    int n = 1;
    for (const char *p = name; *p != '\0'; ++p) n += *p == ',';
    return n;
}

// Stores the components of a composite name in the slots, in order.
bool store_components(SetlocaleState &s, const char *name, int first_category, int only_category) {
    const char *p = name;
    for (int c = first_category; c < kLocaleCategories; ++c) {
        const char *end = p;
        while (*end != '\0' && *end != ',') ++end;
        if (only_category < 0 || only_category == c)
            if (!store_name(s.names[c], p, static_cast<unsigned>(end - p))) return false;
        if (*end == '\0') break;
        p = end + 1;
    }
    return true;
}

bool contains_comma(const char *s) {
    for (; *s != '\0'; ++s)
        if (*s == ',') return true;
    return false;
}

bool resolve_names(SetlocaleState &s, int category, const char *name) {
    if (category != kLocaleAll) {
        if (s.names[1][0] == '\0')
            for (int c = 1; c < kLocaleCategories; ++c) store_name(s.names[c], s.names[0]);
        if (*name == '\0') return store_name(s.names[category], environment_name(category));
        if (contains_comma(name)) {
            if (count_components(name) != kLocaleCategories) return false;
            return store_components(s, name, 0, category);
        }
        return store_name(s.names[category], name);
    }
    if (*name == '\0') {
        const char *all = environment_value("LC_ALL");
        if (*all != '\0') {
            if (!store_name(s.names[0], all)) return false;
            for (int c = 1; c < kLocaleCategories; ++c) s.names[c][0] = '\0';
            return true;
        }
        for (int c = 0; c < kLocaleCategories; ++c)
            if (!store_name(s.names[c], environment_name(c))) return false;
        return true;
    }
    if (contains_comma(name)) {
        int n = count_components(name);
        if (n == kLocaleCategories - 1) {
            store_name(s.names[kSyntax], "C");
        } else if (n != kLocaleCategories) {
            return false;
        }
        return store_components(s, name, 0, -1);
    }
    if (!store_name(s.names[0], name)) return false;
    for (int c = 1; c < kLocaleCategories; ++c) s.names[c][0] = '\0';
    return true;
}

LoadedModule *find_loaded(const char *path) {
    for (int i = 0; i < g.loaded_count; ++i)
        if (same_text(g.loaded[i].path, path)) return &g.loaded[i];
    return nullptr;
}

// One try: load the module, call its instantiate entry, check the object.
bool try_module(const char *file, CategoryModule &m) {
    std::uint32_t handle = 0;
    if (_SysLoadModule(file, &handle) != 0) return false;
    void *entry = nullptr;
    if (_SysGetProcAddr(handle, "instantiate", &entry) != 0 || entry == nullptr) {
        _SysFreeModule(handle);
        return false;
    }
    int slot = g.loaded_count < kLoadedModulesMax ? g.loaded_count : kLoadedModulesMax;
    g.link_slots[slot] = nullptr;
    g.services = {malloc, free, nullptr, atoi, *xdata::_PGLOBAL_PTR};
    LocaleObject *object = reinterpret_cast<InstantiateEntry>(entry)(&g.services, &g.link_slots[slot]);
    if (!locale_object_ok(object)) {
        _SysFreeModule(handle);
        return false;
    }
    m.object = object;
    m.handle = handle;
    m.link = g.link_slots[slot];
    return true;
}

bool try_joined(const char *directory, unsigned directory_length, const char *path, CategoryModule &m) {
    char file[kLocaleTryMax + 1];
    unsigned n = length_of(path);
    if (directory_length + 1 + n > kLocaleTryMax) return false;
    for (unsigned i = 0; i < directory_length; ++i) file[i] = directory[i];
    file[directory_length] = '\\';
    for (unsigned i = 0; i <= n; ++i) file[directory_length + 1 + i] = path[i];
    return try_module(file, m);
}

bool search_module(const char *path, bool short_name, CategoryModule &m) {
    if (!short_name) return try_module(path, m);
    bool has_separator = false;
    for (const char *p = path; *p != '\0'; ++p) has_separator = has_separator || *p == '\\';
    if (has_separator ? try_module(path, m) : try_joined(".", 1, path, m)) return true;
    const char *locpath = environment_value("LOCPATH");
    for (const char *p = locpath; *p != '\0';) {
        const char *end = p;
        while (*end != '\0' && *end != ';') ++end;
        if (end > p && try_joined(p, static_cast<unsigned>(end - p), path, m)) return true;
        p = *end == ';' ? end + 1 : end;
    }
    return false;
}

void remember(const char *path, const CategoryModule &m) {
    if (g.loaded_count >= kLoadedModulesMax) return;
    LoadedModule &l = g.loaded[g.loaded_count++];
    store_name(l.path, path);
    l.object = m.object;
    l.handle = m.handle;
    l.link = m.link;
}

bool load_category(SetlocaleState &s, int category, std::uint32_t code_page) {
    CategoryModule &m = s.modules[category];
    const char *name = effective_name(s, category);
    m = {};
    if (is_builtin_locale_name(name)) {
        m.object = &c_locale;
        return true;
    }
    if (!locale_module_path(name, code_page, &m.path)) return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (LoadedModule *known = find_loaded(m.path.primary)) {
            m.object = known->object;
            m.handle = known->handle;
            m.link = known->link;
            return true;
        }
        if (search_module(m.path.primary, m.path.short_name, m)) {
            // Only the path the module was found under is remembered: the
            // requested one may lead elsewhere for another name ("de_DE"
            // and "de_DE@euro" share it and differ in their alternatives).
            remember(m.path.primary, m);
            return true;
        }
        if (m.path.alternative[0] == '\0') return false;
        for (unsigned i = 0; i <= kLocalePathMax; ++i) m.path.primary[i] = m.path.alternative[i];
        m.path.alternative[0] = '\0';
    }
    return false;
}

// The country of a double-byte code page.
std::uint32_t country_of(std::uint32_t code_page) {
    switch (code_page) {
    case 932: case 942: return 81;
    case 934: case 944: case 949: return 82;
    case 936: case 946: return 86;
    case 938: case 948: case 950: return 88;
    default: return 0;
    }
}

// The lead bytes of the current character map's code page: the process's
// own for the built-in one, else the page a "QMT-nnn" code set names.
void refresh_double_byte(SetlocaleState &s) {
    SysCountryCode country = {0, 0};
    const CharmapObject *charmap = s.current.charmap;
    const char *set = charmap->codeset;
    if (charmap != &c_charmap && set[0] == 'Q' && set[1] == 'M' && set[2] == 'T' && set[3] == '-') {
        std::uint32_t page = 0;
        const char *p = set + 4;
        for (; *p >= '0' && *p <= '9'; ++p) page = page * 10 + static_cast<std::uint32_t>(*p - '0');
        if (*p != '\0') page = 0;
        country = {country_of(page), page};
    }
    if (_SysQueryDBCSEnv(sizeof g.lead_bytes, &country, g.lead_bytes) != 0)
        for (char &b : g.lead_bytes) b = 0;
    for (unsigned i = 0; i < sizeof g.lead_bytes; ++i) s.lead_bytes[i] = static_cast<std::uint8_t>(g.lead_bytes[i]);
}

// Builds the current locale from the eight categories' objects.  The
// methods come from the locale object of `method_category`.
void install(SetlocaleState &s, int method_category) {
    LocaleObject *source[kLocaleCategories];
    bool one_source = true;
    for (int c = 0; c < kLocaleCategories; ++c) {
        source[c] = s.modules[c].object;
        one_source = one_source && source[c] == source[0];
    }
    LocaleObject *current = source[0];
    if (!one_source) {
        LocaleObject *methods = source[method_category];
        LocaleObject &o = s.composed;
        o.header = {kTypeLocale, kLocaleMagic, kLocaleVersion, 0};
        o.nl_langinfo = methods->nl_langinfo;
        o.localeconv = methods->localeconv;
        o.init = methods->init;
        o.data = methods->data;
        o.conventions = &g.state.conventions;
        o.charmap = source[s.charmap_category]->charmap;
        o.collation = source[kCollate]->collation;
        o.classification = source[kCtype]->classification;
        o.monetary = source[kMonetary]->monetary;
        o.numeric = source[kNumeric]->numeric;
        o.responses = source[kMessages]->responses;
        o.time = source[kTime]->time;
        o.time_zone = source[kTod]->time_zone;
        o.syntax = source[kSyntax]->syntax;
        compose_items(&o);
        current = &g.state.composed;
    }
    s.current = {current,          current->charmap, current->classification, current->collation,
                 current->numeric, current->monetary, current->time,          current->responses,
                 current->syntax,  current->time_zone};
}

// Makes the state's current locale the library's: shortcuts, lead bytes.
// The time zone variables change only with LC_TOD: _tzset may have set
// them from TZ since, and another category's change must not undo that.
void publish(SetlocaleState &s, bool time_zone) {
    current_locale = s.current;
    refresh_double_byte(s);
    runtime_globals.lead_bytes = s.lead_bytes;
    refresh_ctype_shortcuts();
    if (time_zone) refresh_time_zone_shortcuts();
    refresh_syntax_shortcut();
    if (s.current.locale == &s.composed && s.composed.init != nullptr) s.composed.init(&s.composed);
}

void write_link_blocks() {
    for (int c = 0; c < kLocaleCategories; ++c) {
        LocaleLinkBlock *b = g.state.modules[c].link;
        if (b == nullptr) continue;
        const CurrentLocale &l = current_locale;
        if (b->locale) *b->locale = l.locale;
        if (b->classification) *b->classification = l.classification;
        if (b->charmap) *b->charmap = l.charmap;
        if (b->collation) *b->collation = l.collation;
        if (b->monetary) *b->monetary = l.monetary;
        if (b->numeric) *b->numeric = l.numeric;
        if (b->time) *b->time = l.time;
        if (b->responses) *b->responses = l.responses;
        if (b->syntax) *b->syntax = l.syntax;
        if (b->time_zone) *b->time_zone = l.time_zone;
        if (b->ctype) *b->ctype = *xdata::_ctype;
        if (b->ctype_upperidx) *b->ctype_upperidx = *xdata::_ctype_upperidx;
        if (b->ctype_loweridx) *b->ctype_loweridx = *xdata::_ctype_loweridx;
        if (b->ctype_upper) *b->ctype_upper = *xdata::_ctype_upper;
        if (b->ctype_lower) *b->ctype_lower = *xdata::_ctype_lower;
        if (b->ctype_ctypeidx) *b->ctype_ctypeidx = *xdata::_ctype_ctypeidx;
        if (b->ctype_cmask) *b->ctype_cmask = *xdata::_ctype_cmask;
        if (b->ctype_mask) *b->ctype_mask = *xdata::_ctype_mask;
        if (b->toupptbl) *b->toupptbl = *xdata::_toupptbl;
        if (b->tolowtbl) *b->tolowtbl = *xdata::_tolowtbl;
        if (b->mb_cur_max) *b->mb_cur_max = *xdata::_mb_cur_max;
    }
}

char *current_name(const SetlocaleState &s, int category) {
    if (category != kLocaleAll) {
        store_name(g.result, effective_name(s, category));
        return g.result;
    }
    bool differs = false;
    for (int c = 1; c < kLocaleCategories; ++c) differs = differs || !same_text(effective_name(s, c), s.names[0]);
    if (!differs) {
        store_name(g.result, s.names[0]);
        return g.result;
    }
    unsigned at = 0;
    for (int c = 0; c < kLocaleCategories; ++c) {
        const char *n = effective_name(s, c);
        while (*n != '\0') g.result[at++] = *n++;
        g.result[at++] = c + 1 < kLocaleCategories ? ',' : '\0';
    }
    return g.result;
}

bool change(int category, const char *name) {
    SetlocaleState &s = g.state;
    if (!resolve_names(s, category, name)) return false;
    std::uint32_t code_page = 0;
    if (_SysQueryCp(&code_page) != 0) code_page = 0;
    int first = category == kLocaleAll ? 0 : category;
    int last = category == kLocaleAll ? kLocaleCategories - 1 : category;
    for (int c = first; c <= last; ++c)
        if (!load_category(s, c, code_page)) return false;
    if (category == kCollate || category == kCtype) s.charmap_category = category;
    if (category == kLocaleAll) s.charmap_category = kCtype;
    install(s, category == kLocaleAll ? kTod : category);
    publish(s, category == kTod || category == kLocaleAll);
    return true;
}

const char *messages_locale_name() {
    return initialised ? effective_name(g.state, kMessages) : nullptr;
}

}  // namespace

char *setlocale(int category, const char *name) {
    if (category < kLocaleAll || category >= kLocaleCategories) return nullptr;
    LockGuard guard(&locale_lock, FatalSite::kSetlocaleRelease);
    if (!guard.held()) return nullptr;
    initialise_state();
    char *result = nullptr;
    if (name == nullptr) {
        result = current_name(g.state, category);
    } else {
        g.saved = g.state;
        if (change(category, name)) {
            write_link_blocks();
            result = current_name(g.state, category);
        } else {
            // The previous locale comes back whole before anyone else can
            // change it.
            g.state = g.saved;
            publish(g.state, false);
        }
    }
    guard.release();
    if (result != nullptr) localeconv();
    return result;
}

Conventions *localeconv() {
    LocaleObject *l = current_locale.locale;
    return l->localeconv(l);
}

char *nl_langinfo(int item) {
    LocaleObject *l = current_locale.locale;
    return l->nl_langinfo(l, item);
}

void setlocale_connect_messages() { message_locale_name = messages_locale_name; }

}  // namespace vrx
