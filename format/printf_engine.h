// The output formatting engines: __dofmto for char formats and __wdofmto
// for wchar_t formats, and the output they write through.
//
// An engine parses the whole format into items first, then fetches the
// arguments by number, then produces the output.  Output goes through an
// Output: a run of room at `cursor` that the engine fills; when the room is
// used up the sink's drain routine makes more (a stream sink writes its
// buffer to the stream, a bounded string stops storing and only counts).
#ifndef VRX_FORMAT_PRINTF_ENGINE_H
#define VRX_FORMAT_PRINTF_ENGINE_H

#include <cstddef>
#include <cstdint>

namespace vrx::fmt {

enum class Dialect { ansi, ieee };

using VaList = __builtin_va_list;

template <class Unit>
struct Output {
    Unit *cursor;
    std::size_t room;
    // Called when room is 0 and more is to be written: makes room (> 0) and
    // returns true, or returns false when the sink failed.
    bool (*drain)(Output &out);
    void *target;
    std::uint64_t count = 0;  // units produced
    bool failed = false;
    bool discarding = false;  // set by a drain: the rest is only counted

    void put(const Unit *s, std::size_t n);
    void put_ascii(const char *s, std::size_t n);
    void fill(Unit c, std::uint64_t n);

private:
    // Asks the drain for room: false when the rest is only counted (or the
    // sink failed).
    bool make_room();
};

// Sink kinds of __dofmto: a stream, a narrow string, or (negative) a wide
// string of at most -kind characters.
inline constexpr int kSinkString = 0;
inline constexpr int kSinkStream = 1;

// Runs the engine over `format` into `out`: the number of units produced,
// or a negative value (-1 for a failed sink or an output longer than the
// largest int; -(count before it) - 2 for the first character that could
// not be converted).
int format_output(Output<char> &out, const char *format, VaList args, Dialect dialect);
int format_output(Output<char16_t> &out, const char16_t *format, VaList args, Dialect dialect);

// The engines with a string sink (kind 0) or a stream sink (kind 1) for the
// narrow engine, and a wide string of at most -kind units for the wide one.
int __dofmto(int kind, void *target, const char *format, VaList args, Dialect dialect);
int __wdofmto(int kind, void *target, const char16_t *format, VaList args, Dialect dialect);

// The largest argument number a format may use.
inline constexpr std::uint32_t kArgumentNumberMax = 4096;

}  // namespace vrx::fmt

#endif
