// From a locale name to the module that holds it, and the bounds of names
// and paths.
#ifndef VRX_NLS_LOCALE_PATH_H
#define VRX_NLS_LOCALE_PATH_H

#include <cstdint>

namespace vrx {

inline constexpr int kLocaleCategories = 8;
inline constexpr unsigned kLocaleNameMax = 260;
inline constexpr unsigned kLocalePathMax = 265;
// One try: a LOCPATH directory, a separator and the module path.
inline constexpr unsigned kLocaleTryMax = 2 * kLocalePathMax + 1;

struct ModulePath {
    char primary[kLocalePathMax + 1];
    char alternative[kLocalePathMax + 1];  // empty when there is none
    bool short_name;
};

// The names that select the built-in C locale.
bool is_builtin_locale_name(const char *name);

// Fills *out for a name other than "C" and "POSIX"; false for a name that
// selects no module: too long, empty, or a short name whose parts hold a
// path separator, a drive colon or "..".  code_page is the process's code
// page for the alternative path, or 0 when it cannot be read.
bool locale_module_path(const char *name, std::uint32_t code_page, ModulePath *out);

}  // namespace vrx

#endif
