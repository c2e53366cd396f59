// Module paths of locale names.
//
// A name with a drive (a colon as its second character) or a backslash is a
// path of its own, used in upper case with ".LCL" added when its last
// component has no extension.  Any other name is a short name,
// language[_territory][.codeset][@modifier]: its module is
// LANGUAGE_TERRITORY\CODESET.LCL, or LANGUAGE_TERRITORY.LCL with the
// process code page's module LANGUAGE_TERRITORY\QMT-nnn.LCL as the
// alternative; the modifier "@euro" adds a folder "euro".  A short name is
// searched for in the current directory and the LOCPATH directories, so its
// parts may name nothing outside them: no separators, no drive, no "..".
#include "nls/locale_path.h"

#include "nls/char_tables.h"
#include "string/digit_writer.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

unsigned length_of(const char *s) { return static_cast<unsigned>(strlen(s)); }
bool same_text(const char *a, const char *b) { return strcmp(a, b) == 0; }

bool same_text_ignoring_case(const char *a, unsigned n, const char *b) {
    for (unsigned i = 0; i < n; ++i, ++b)
        if (*b == '\0' || c_locale_tables.upper[1 + static_cast<unsigned char>(a[i])] !=
                              c_locale_tables.upper[1 + static_cast<unsigned char>(*b)])
            return false;
    return *b == '\0';
}

// Appends n bytes of text, upper-cased when asked; false when the path
// would exceed its bound.
struct PathWriter {
    char *out;
    unsigned at = 0;
    bool ok = true;
    void put(const char *text, unsigned n, bool upper) {
        for (unsigned i = 0; i < n; ++i) {
            if (at >= kLocalePathMax) {
                ok = false;
                return;
            }
            auto c = static_cast<unsigned char>(text[i]);
            out[at++] = upper ? static_cast<char>(c_locale_tables.upper[1 + c]) : static_cast<char>(c);
        }
        out[at] = '\0';
    }
    void put(const char *text) { put(text, length_of(text), false); }
};

// A part of a short name that stays inside the directory it is looked up in.
bool safe_part(const char *s, unsigned n) {
    for (unsigned i = 0; i < n; ++i) {
        char c = s[i];
        if (c == '/' || c == '\\' || c == ':') return false;
        if (c == '.' && i + 1 < n && s[i + 1] == '.') return false;
    }
    return true;
}

void put_code_page(PathWriter &w, std::uint32_t code_page) {
    // "QMT-%03i"
    char digits[kDigitTextMax];
    unsigned n = static_cast<unsigned>(write_unsigned(digits, code_page, 10, kLowerDigits, 3));
    w.put("QMT-");
    w.put(digits, n, false);
}

}  // namespace

bool is_builtin_locale_name(const char *name) { return same_text(name, "C") || same_text(name, "POSIX"); }

bool locale_module_path(const char *name, std::uint32_t code_page, ModulePath *out) {
    out->primary[0] = '\0';
    out->alternative[0] = '\0';
    out->short_name = false;
    unsigned n = length_of(name);
    if (n == 0 || n > kLocaleNameMax) return false;

    bool is_path = (n > 1 && name[1] == ':');
    for (unsigned i = 0; i < n && !is_path; ++i) is_path = name[i] == '\\';
    if (is_path) {
        PathWriter w{out->primary};
        w.put(name, n, true);
        unsigned last = 0;
        for (unsigned i = 0; i < n; ++i)
            if (name[i] == '\\' || name[i] == '/' || name[i] == ':') last = i + 1;
        bool has_dot = false;
        for (unsigned i = last; i < n; ++i) has_dot = has_dot || name[i] == '.';
        if (!has_dot) w.put(".LCL");
        return w.ok;
    }

    out->short_name = true;
    unsigned dir_end = 0;
    while (dir_end < n && name[dir_end] != '.' && name[dir_end] != '@') ++dir_end;
    unsigned set_begin = dir_end, set_end = dir_end;
    if (dir_end < n && name[dir_end] == '.') {
        set_begin = dir_end + 1;
        set_end = set_begin;
        while (set_end < n && name[set_end] != '@') ++set_end;
    }
    const char *modifier = name + set_end;  // "" or "@..."
    bool euro = *modifier == '@' && same_text_ignoring_case("euro", 4, modifier + 1);
    if (dir_end == 0 || !safe_part(name, dir_end) || !safe_part(name + set_begin, set_end - set_begin) ||
        !safe_part(modifier, length_of(modifier)))
        return false;

    PathWriter w{out->primary};
    w.put(name, dir_end, true);
    if (set_end > set_begin) {
        w.put("\\");
        if (euro) w.put("euro\\");
        w.put(name + set_begin, set_end - set_begin, true);
        w.put(".LCL");
        return w.ok;
    }
    w.put(".LCL");
    if (!w.ok) return false;
    if (code_page != 0) {
        PathWriter a{out->alternative};
        a.put(name, dir_end, true);
        a.put("\\");
        if (euro) a.put("euro\\");
        put_code_page(a, code_page);
        a.put(".LCL");
        if (!a.ok) out->alternative[0] = '\0';
    }
    return true;
}

}  // namespace vrx
