// The input scanning engines: __goscan for char formats and __wgoscan for
// wchar_t formats, and the sources they read.
//
// An engine walks the format once, matching literal text and white space
// against the input and converting fields as it meets them.  Input comes
// through a Source: get one unit (or -1 at the end), give the last one back.
// Every unit taken is counted; the count is what '%n' stores.
#ifndef VRX_FORMAT_SCANF_ENGINE_H
#define VRX_FORMAT_SCANF_ENGINE_H

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "format/printf_engine.h"

namespace vrx::fmt {

struct Source {
    // The next unit (a byte as unsigned, or a wide character), or -1.
    int (*get)(void *context);
    // Gives back c, the unit get returned last.
    void (*unget)(void *context, int c);
    void *context;
};

// A string source: reads the units of a zero-terminated string.
template <class Unit>
struct StringSource {
    const Unit *at;
    int get() {
        if (*at == 0) return -1;
        return static_cast<int>(static_cast<std::make_unsigned_t<Unit>>(*at++));
    }
    void unget(int) { --at; }
};

// Runs the engine over `format`: the number of values assigned, or -1 when
// the input ended before the first assignment.
int scan_input(Source source, const char *format, VaList args, Dialect dialect);
int scan_input(Source source, const char16_t *format, VaList args, Dialect dialect);
// The same over the units of the string s (its get and give back are
// inline, not routines).
int scan_string(const char *s, const char *format, VaList args, Dialect dialect);
int scan_string(const char16_t *s, const char16_t *format, VaList args, Dialect dialect);

// The largest field a floating-point conversion collects: a longer field
// ends there, as if its width had been reached.
inline constexpr std::size_t kNumberBufferSize = 4950;

}  // namespace vrx::fmt

#endif
